#pragma once

#include "ParameterIndex.h"

#include <cstdint>
#include <string_view>

namespace lorvaneq
{

// The twenty parameters of Lorvane-Q, described once for the core and the editor.
// A parameter's row is its index (ParameterIndex) everywhere: in the processor's
// parameter list, the MIDI map, program entries 0..19, the host state and the host's
// parameter list. Each parameter has an integer value 0..maxValue, which the engines,
// programs and MIDI map use, and a normalised value (integer / maxValue) that hosts
// and knobs see.
struct ParameterDefinition
{
    char group[16];           // "spring_rev", "digital_rev" or "Common_opt"
    char id[16];              // short id used in programs, state, MIDI map and as component id
    char name[128];           // display name
    std::int32_t maxValue;    // largest integer value; the smallest is 0
    std::int32_t defaultValue;// integer value of a fresh parameter and an initialised program
    std::int32_t defaultMidiCC; // controller the MIDI map starts with; -1 = none
};

// One row per ParameterIndex, in its order.
extern const ParameterDefinition parameterDefinitions[numParameters];

// Index 0..19 of the row whose id equals text exactly (case matters), or -1.
int parameterIndexOf (std::string_view text) noexcept;

// The integer value that goes with a normalised value: int(float(maxValue) * normalised),
// the single-precision product truncated toward zero. Products outside the int range
// (and NaN) give INT_MIN or INT_MAX, which every caller treats as out of range.
int toIntegerValue (std::int32_t maxValue, float normalised) noexcept;

} // namespace lorvaneq
