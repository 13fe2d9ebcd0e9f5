#include "ParameterDefinitions.h"

#include <limits>

const ParameterDefinition parameterDefinitions[numParameters] = {
    { "spring_rev",  "Spr_LoP", "Spring Low Pass",           127,  64, -1, 1 },
    { "spring_rev",  "Spr_HiP", "Spring High Pass",          127,  64, -1, 1 },
    { "spring_rev",  "Spr_Dcy", "Spring Decay",              127,  64, -1, 1 },
    { "spring_rev",  "Spr_Dmp", "Spring Damping",            127,  64, -1, 1 },
    { "spring_rev",  "Spr_Tns", "Spring Tension",            127,  64, -1, 1 },
    { "spring_rev",  "Spr_Tbr", "Spring Timbre",             127,  64, -1, 1 },
    { "spring_rev",  "Spr_Dsp", "Spring Dispersion",         127,  64, -1, 1 },
    { "spring_rev",  "Spr_StW", "Spring Stereo Width",       127,   0, -1, 1 },
    { "spring_rev",  "Spr_Lvl", "Spring Reverb Level",       127,  32, -1, 1 },
    { "digital_rev", "Dig_LSh", "Digital Low Shelf",         127, 100, -1, 1 },
    { "digital_rev", "Dig_HSh", "Digital High Shelf",        127,  20, -1, 1 },
    { "digital_rev", "Dig_Dcy", "Digital Decay",             127,  64, -1, 1 },
    { "digital_rev", "Dig_Dmp", "Digital Damping",           127,  64, -1, 1 },
    { "digital_rev", "Dig_PDl", "Digital Pre-Delay",         127,  64, -1, 1 },
    { "digital_rev", "Dig_ERf", "Digital Early Reflections", 127,  64, -1, 1 },
    { "digital_rev", "Dig_Dif", "Digital Diffusion",         127,  64, -1, 1 },
    { "digital_rev", "Dig_Rsz", "Digital Room Size",         127,  64, -1, 1 },
    { "digital_rev", "Dig_Lvl", "Digital Reverb Level",      127,  32, -1, 1 },
    { "Common_opt",  "Dry_Inp", "Dry Input Level",           127, 127, -1, 1 },
    { "Common_opt",  "Routing", "Effect Routing",              2,   1, -1, 1 },
};

int parameterIndexOf (std::string_view text) noexcept
{
    for (int i = 0; i < numParameters; ++i)
        if (text == parameterDefinitions[i].id)
            return i;

    return -1;
}

int toIntegerValue (std::int32_t maxValue, float normalised) noexcept
{
    const float product = (float) maxValue * normalised;

    // Converting a float outside the int range is undefined; hosts can send anything.
    constexpr float intLimit = 2147483648.0f;
    if (product >= intLimit)
        return std::numeric_limits<int>::max();
    if (! (product > -intLimit))
        return std::numeric_limits<int>::min();

    return (int) product;
}
