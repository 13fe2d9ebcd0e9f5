// The parameters' help texts, shown as the knobs' tool tips.

#include "Editor.h"

namespace lorvaneq
{

namespace
{
    // One line per parameter: "|" id "|" name "|" help. The name is not read.
    const char* const parameterHelpText =
        "\n"
        "|Spr_LoP|Spring Low Pass|Adjusts the Low-Pass filter cutoff applied to the output signal\n"
        "|Spr_HiP|Spring High Pass|Adjusts the High-Pass filter cutoff applied to the input signal\n"
        "|Spr_Dcy|Spring Decay|Adjusts the total decay time of the reverb effect\n"
        "|Spr_Dmp|Spring Damping|Adjusts the amount of damping applied to the reverb effect\n"
        "|Spr_Tns|Spring Tension|Adjusts the sprint tension, this also affects the reverb length and timbre\n"
        "|Spr_Tbr|Spring Timbre|Adjusts the timbre of the reverb effect, usually dependant on the materials and the structure of the reverb tank\n"
        "|Spr_Dsp|Spring Dispersion|Adjusts the amounf of dispersion of the vibrations along the srpings\n"
        "|Spr_StW|Spring Stereo Width|Adjusts the amount of stereo separation between left and right channel\n"
        "|Spr_Lvl|Spring Reverb Level|Adjusts the overall level of the Spring Reverb effect\n"
        "\n"
        "|Dig_LSh|Digital Low Shelf|Adjusts the amount of reverberation applied to the low-end\n"
        "|Dig_HSh|Digital High Shelf|Adjusts the amount of reverberation applied to the high-end\n"
        "|Dig_Dcy|Digital Decay|Adjusts the total decay time of the reverb effect\n"
        "|Dig_Dmp|Digital Damping|Adjusts the amount of damping applied to the reverb effect\n"
        "|Dig_PDl|Digital Pre-Delay|Adjusts the length of the delay applied before the actual reverberation\n"
        "|Dig_ERf|Digital Early Reflections|Adjusts the level of the early reflections\n"
        "|Dig_Dif|Digital Diffusion|Adjusts the amount of diffusion of the reverberating waves through the virtual room\n"
        "|Dig_Rsz|Digital Room Size|Adjusts the size of the virtual room\n"
        "|Dig_Lvl|Digital Reverb Level|Adjusts the overall level of the Digital Reverb effect\n"
        "\n"
        "|Dry_Inp|Dry Input Level|Adjusts the level of the dry sound mixed with the reverberated sound\n"
        "|Routing|Effect Routing|Sets the routing option\n";
}

// Gives a knob's tool tip: scans the table line by line and returns the help field of the first
// line whose id field equals parameterId, comparing the whole id exactly; ids missing from the
// table get the fixed fallback text.
juce::String LorvaneqAudioProcessorEditor::getHelpText (const juce::String& parameterId)
{
    // The table is split again on every call, which happens once per knob during setup, so nothing
    // is cached between lookups.
    const auto lines = juce::StringArray::fromLines (parameterHelpText);

    for (const auto& line : lines)
    {
        // The table's leading newline and the blank lines between the spring, digital and dry
        // groups hold no entry and are passed over.
        if (line.isEmpty())
            continue;

        // "|Spr_LoP|Spring Low Pass|help" gives "", "Spr_LoP", "Spring Low Pass", "help".
        const auto fields = juce::StringArray::fromTokens (line, "|", {});

        // Field 0 is the empty text before the first "|", so the id is field 1 and the help is
        // field 3; the name in field 2 is never read.
        if (fields[1] == parameterId)
            return fields[3];
    }

    // Reached only when no line carries the id, for example a parameter given no line in the
    // table.
    return "No help for this parameter...";
}

} // namespace lorvaneq
