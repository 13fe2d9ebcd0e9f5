#pragma once

#include "ParameterDefinitions.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace lorvaneq
{

// Which MIDI controller drives a parameter, on which channel and over which range of
// controller values. One entry per parameter, in table order.
struct MidiMapEntry
{
    std::int32_t cc = -1;          // controller number 0..127; -1 = none
    std::int32_t channel = 0;      // 0 = any channel, else the MIDI channel 1..16
    std::int32_t minValue = 0;     // controller value 0..127 that gives the parameter's lowest value
    std::int32_t maxValue = 127;   // controller value 0..127 that gives its highest; below minValue inverts

    bool operator== (const MidiMapEntry& other) const noexcept;
};

// The entry a parameter starts with: its row's default controller, any channel, 0..127.
MidiMapEntry defaultMidiMapEntry (const ParameterDefinition& row) noexcept;

// The entry with each field limited to its range: cc -1..127, channel 0..16, minValue
// and maxValue 0..127.
MidiMapEntry clampedToFieldRanges (const MidiMapEntry& entry) noexcept;

// The parameter's integer step 0..127 for a controller value on this entry: minValue
// gives 0 and maxValue gives 127 in either direction, values beyond the span give the
// nearer end. Computed in integers (floor of the exact proportion), so both ends are
// always reached. Nothing when minValue equals maxValue (the entry does not move its
// parameter).
std::optional<int> controllerValueToStep (const MidiMapEntry& entry, int controllerValue) noexcept;

// The three bytes of the control change that echoes a parameter's integer value on this
// entry's controller: status 0xB0 | channel nibble (channel 0 sends on MIDI channel 1,
// above 16 on 16), controller and value masked to 7 bits. Nothing when the entry has
// no controller.
std::optional<std::array<std::uint8_t, 3>> echoMessageFor (const MidiMapEntry& entry, int value) noexcept;

// One entry shared between threads: the message thread (editor, map files) and the
// audio thread (mapping, echo, MIDI learn). The four fields are packed into one atomic
// word, so a reader never sees an entry half-written, and nobody waits.
class MidiMapSlot
{
public:
    MidiMapSlot() noexcept;

    MidiMapEntry load() const noexcept;
    // Stores the entry with its fields limited to their ranges.
    void store (const MidiMapEntry& entry) noexcept;
    // MIDI learn: takes the controller and channel, keeps the range.
    void learn (int cc, int channel) noexcept;

private:
    static std::uint32_t pack (const MidiMapEntry& entry) noexcept;
    static MidiMapEntry unpack (std::uint32_t word) noexcept;

    std::atomic<std::uint32_t> packed;
};

using MidiMap = std::array<MidiMapSlot, numParameters>;

} // namespace lorvaneq
