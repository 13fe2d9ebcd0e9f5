/*
 * Converts between a MIDI map file and per-parameter entries through readXmlFile and writeXmlFile.
 * Writing emits one element for every parameter in table order. Reading keeps only elements whose
 * id is known, so a partial file gives entries only for the parameters it names.
 */
#include "MidiMapFile.h"

#include "XmlFiles.h"

namespace lorvaneq
{

namespace
{
    const char* const rootTag = "QZRMIDIMAP";
    const char* const parameterTag = "PARAM";
}

std::optional<std::array<std::optional<MidiMapEntry>, numParameters>> readMidiMapFile (const juce::String& path)
{
    const auto root = readXmlFile (path);
    if (root == nullptr || ! root->hasTagName (rootTag))
        return std::nullopt;

    std::array<std::optional<MidiMapEntry>, numParameters> named;

    for (auto* element : root->getChildWithTagNameIterator (parameterTag))
    {
        const int index = parameterIndexOf (element->getStringAttribute ("ID").toRawUTF8());
        if (index < 0)
            continue;

        // Missing attributes read as 0. An element with only an ID therefore gives controller 0,
        // any channel, and Min and Max both 0, a range that controllerValueToStep treats as not
        // moving the parameter.
        named[(size_t) index] = clampedToFieldRanges ({ element->getIntAttribute ("CC", 0),
                                                        element->getIntAttribute ("Channel", 0),
                                                        element->getIntAttribute ("Min", 0),
                                                        element->getIntAttribute ("Max", 0) });
    }

    return named;
}

bool writeMidiMapFile (const juce::String& path, const MidiMapEntries& entries)
{
    juce::XmlElement root (rootTag);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& entry = entries[(size_t) i];
        auto* element = root.createNewChildElement (parameterTag);
        element->setAttribute ("ID", parameterDefinitions[i].id);
        element->setAttribute ("CC", (int) entry.cc);
        element->setAttribute ("Channel", (int) entry.channel);
        element->setAttribute ("Min", (int) entry.minValue);
        element->setAttribute ("Max", (int) entry.maxValue);
        // The name is only for people reading the file; readMidiMapFile ignores the text.
        element->addTextElement (parameterDefinitions[i].name);
    }

    return writeXmlFile (root, path);
}

} // namespace lorvaneq
