/*
 * Holds the twenty parameter rows, looks up a row by id, and turns a normalised value into an
 * integer one. The table is constexpr so that static_asserts can check at compile time that there
 * is one row per index, that every row's maximum and default fit, and that rows at seven key
 * indices carry the expected ids. Every row's defaultMidiCC is -1, so a fresh MIDI map has no
 * controllers.
 */
#include "ParameterDefinitions.h"

#include <iterator>
#include <limits>
#include <string_view>

namespace lorvaneq
{

// A constant expression here (the header declares it for everyone else), so that its
// order and its ranges are checked against ParameterIndex when the code is compiled.
constexpr ParameterDefinition parameterDefinitions[] = {
    { "spring_rev",  "Spr_LoP", "Spring Low Pass",           parameterSteps,   64, -1 },
    { "spring_rev",  "Spr_HiP", "Spring High Pass",          parameterSteps,   64, -1 },
    { "spring_rev",  "Spr_Dcy", "Spring Decay",              parameterSteps,   64, -1 },
    { "spring_rev",  "Spr_Dmp", "Spring Damping",            parameterSteps,   64, -1 },
    { "spring_rev",  "Spr_Tns", "Spring Tension",            parameterSteps,   64, -1 },
    { "spring_rev",  "Spr_Tbr", "Spring Timbre",             parameterSteps,   64, -1 },
    { "spring_rev",  "Spr_Dsp", "Spring Dispersion",         parameterSteps,   64, -1 },
    { "spring_rev",  "Spr_StW", "Spring Stereo Width",       parameterSteps,    0, -1 },
    { "spring_rev",  "Spr_Lvl", "Spring Reverb Level",       parameterSteps,   32, -1 },
    { "digital_rev", "Dig_LSh", "Digital Low Shelf",         parameterSteps,  100, -1 },
    { "digital_rev", "Dig_HSh", "Digital High Shelf",        parameterSteps,   20, -1 },
    { "digital_rev", "Dig_Dcy", "Digital Decay",             parameterSteps,   64, -1 },
    { "digital_rev", "Dig_Dmp", "Digital Damping",           parameterSteps,   64, -1 },
    { "digital_rev", "Dig_PDl", "Digital Pre-Delay",         parameterSteps,   64, -1 },
    { "digital_rev", "Dig_ERf", "Digital Early Reflections", parameterSteps,   64, -1 },
    { "digital_rev", "Dig_Dif", "Digital Diffusion",         parameterSteps,   64, -1 },
    { "digital_rev", "Dig_Rsz", "Digital Room Size",         parameterSteps,   64, -1 },
    { "digital_rev", "Dig_Lvl", "Digital Reverb Level",      parameterSteps,   32, -1 },
    { "Common_opt",  "Dry_Inp", "Dry Input Level",           parameterSteps,  127, -1 },
    { "Common_opt",  "Routing", "Effect Routing",            routingMaxValue,   1, -1 },
};

namespace
{
    constexpr bool rowHasId (int index, std::string_view id) noexcept
    {
        return std::string_view (parameterDefinitions[index].id) == id;
    }

    // Routing's maximum must be routingMaxValue and every other row's must be parameterSteps, with
    // each default within 0..maxValue. Ids are compared at seven indices only.
    constexpr bool rowsFollowTheIndices() noexcept
    {
        for (int i = 0; i < numParameters; ++i)
        {
            const auto& row = parameterDefinitions[i];
            const bool routing = i == effectRouting;

            if (row.maxValue != (routing ? routingMaxValue : parameterSteps)
                || row.defaultValue < 0 || row.defaultValue > row.maxValue)
                return false;
        }

        return rowHasId (springLowPass, "Spr_LoP") && rowHasId (springLevel, "Spr_Lvl")
            && rowHasId (digitalLowShelf, "Dig_LSh") && rowHasId (digitalPreDelay, "Dig_PDl")
            && rowHasId (digitalLevel, "Dig_Lvl") && rowHasId (dryInputLevel, "Dry_Inp")
            && rowHasId (effectRouting, "Routing");
    }
}

static_assert (std::size (parameterDefinitions) == numParameters, "one row per parameter index");
static_assert (rowsFollowTheIndices(), "the rows are in the order of ParameterIndex");

// A linear scan of the rows in which the first match wins. string_view compares whole strings, so
// a prefix such as "Spr" matches nothing.
int parameterIndexOf (std::string_view text) noexcept
{
    for (int i = 0; i < numParameters; ++i)
        if (text == parameterDefinitions[i].id)
            return i;

    return -1;
}

int toIntegerValue (std::int32_t maxValue, float normalised) noexcept
{
    // Worked: maxValue 127 and 0.5 give 63.5, truncated to 63. Routing's 2 and 0.9 give 1.8, so 1.
    // 127 and -0.01 give -1.27, so -1.
    const float product = (float) maxValue * normalised;

    // Converting a float outside the int range is undefined; hosts can send anything.
    constexpr float intLimit = 2147483648.0f;
    if (product >= intLimit)
        return std::numeric_limits<int>::max();
    // Written as a negated comparison so that NaN, for which every comparison is false, lands here
    // and gives INT_MIN.
    if (! (product > -intLimit))
        return std::numeric_limits<int>::min();

    return (int) product;
}

} // namespace lorvaneq
