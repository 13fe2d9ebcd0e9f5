/*
 * Builds the factory bank. Every record first becomes a fresh init record. The first sixteen then
 * get a header with their name, and each parameter gets the table's integer value together with a
 * normalised value chosen so that the stored integer is recovered when that value is scaled back
 * by the parameter's maximum and truncated.
 */
#include "FactoryBank.h"

#include <cmath>

namespace lorvaneq
{

// Values in table order: Spr_LoP Spr_HiP Spr_Dcy Spr_Dmp Spr_Tns Spr_Tbr Spr_Dsp Spr_StW
// Spr_Lvl Dig_LSh Dig_HSh Dig_Dcy Dig_Dmp Dig_PDl Dig_ERf Dig_Dif Dig_Rsz Dig_Lvl Dry_Inp Routing
const FactoryProgram factoryPrograms[numFactoryPrograms] = {
    { "This is Lorvane-Q",  {  64,  64,  64,  64,  64,  64,  64,   0,  32, 100,  20,  64,  64,  64,  64,  64,  64,  32, 127, 1 } },
    { "Medium Hall",        {  64,  64,  64,  64,  64,  64,  64,   0,   0, 127,  19,  41,  87,  75,  40,  27,  53,  38, 127, 1 } },
    { "Large Hall",         {  64,  64,  64,  64,  64,  64,  64,   0,   0,  76,  26,  17,  45,  90,  43, 104,  97,  38, 127, 1 } },
    { "Plate",              {  64,  64,  64,  64,  64,  64,  64,   0,   0, 127,  33,   0,   0,   0,   0, 127,  85,  51, 127, 1 } },
    { "Live Arena",         {  64,  64,  64,  64,  64,  64,  64,   0,   0,  64,   0,   0,  45,  97,   0, 127,   0,  57, 127, 1 } },
    { "Tunnel",             {  64,  64,  64,  64,  64,  64,  64,   0,   0, 127,  18, 102, 119,   0,   0,  63,  64,  57, 127, 1 } },
    { "Delay Chaos",        {  64,  64,  64,  64,  64,  64,  64,   0,   0, 127,   0, 127,   0,   0, 127,   0, 127,  57, 127, 1 } },
    { "Gated Delay",        {  64,  64,  64,  64,  64,  64,  64,   0,   0,  14,   0,   0,   0, 127, 127,  13,   0,  64, 127, 1 } },
    { "Small Drum Room",    {  64,  64,  64,  64,  64,  64,  64,   0,   0,  24,  23,   0,  64,   0, 127,  64,   0,  41, 127, 1 } },
    { "Boingy Springs",     { 127,  51,  37,  32,  49,  64,  92,   0,  32, 100,  20,  64,  64,  64,  64,  64,  64,   0, 127, 1 } },
    { "High Tension",       { 127, 127,   0,   0, 118,   0,   0,   0, 102, 100,  20,  64,  64,  64,  64,  64,  64,   0, 127, 1 } },
    { "Warning: FEEDBACK!", {  64,  64, 116,  64,  32,  64, 104,   5,  13, 100,  20,  64,  64,  64,  64,  64,  64,   0, 127, 1 } },
    { "Large Wires",        { 127,   0,   0,   0,   0,   0, 127,   0,  32, 100,  20,  64,  64,  64,  64,  64,  64,   0, 127, 1 } },
    { "Vintage Ambient",    { 127, 127,   0, 127,  38, 127,   0, 127,  42, 100,  20,  64,  64,  64,  64,  64,  64,   0, 127, 1 } },
    { "Spring Array",       {   0,   0,   0, 127,  77,   0,   0,  16,  39, 100,  20,  64,  64,  64,  64,  64,  64,   0, 127, 1 } },
    { "Stereo Type4",       { 127, 127,  35, 106,  55,  32,  98,  43,  32, 100,  20,  64,  64,  64,  64,  64,  64,   0, 127, 1 } },
};

// The normalised value a knob at this integer value holds: value / maximum, nudged up by
// the last bit where needed so that storing it again (maximum * f, truncated) gives value.
static float normalisedValueFor (std::int32_t value, std::int32_t maxValue)
{
    auto normalised = static_cast<float> (value) / static_cast<float> (maxValue);

    // If value / maximum rounds down in float, maximum times it can land just under value and
    // truncate to value - 1; nextafter toward 2.0 raises it one step at a time until the product
    // reaches value. At 0 or at the maximum the division is exact, so the loop does not run.
    while (static_cast<std::int32_t> (static_cast<float> (maxValue) * normalised) < value)
        normalised = std::nextafter (normalised, 2.0f);

    return normalised;
}

void makeFactoryBank (ProgramBank& bank)
{
    // Resetting all records first leaves 16 onwards as fresh programs and gives the named ones
    // everything the code below does not overwrite.
    for (int n = 0; n < ProgramBank::numPrograms; ++n)
        bank.records[n] = makeInitRecord (n, factoryProgramVersion);

    for (int n = 0; n < numFactoryPrograms; ++n)
    {
        auto& record = bank.records[n];
        // Only the header and the parameter entries of a named record are rewritten; its other
        // contents stay as makeInitRecord left them.
        writeHeader (record, factoryProgramVersion, factoryPrograms[n].name);

        for (int i = 0; i < numParameters; ++i)
        {
            const auto value = factoryPrograms[n].values[i];
            record.entries[i].value = value;
            // Column i of the table is scaled by parameterDefinitions[i].maxValue, so the table's
            // columns must follow the definitions' order.
            record.entries[i].normalisedValue = normalisedValueFor (value, parameterDefinitions[i].maxValue);
        }
    }
}

} // namespace lorvaneq
