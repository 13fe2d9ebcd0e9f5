/*
 * Tests the pure MIDI-map helpers. controllerValueToStep maps an incoming controller value onto a
 * 0..127 step through an entry's Min..Max range, which may be inverted. echoMessageFor builds the
 * three bytes sent back for a mapped parameter. MidiMapSlot stores an entry and clamps each field
 * into its allowed range. defaultMidiMapEntry derives an entry from a parameter-table row.
 */
#include "TestSupport.h"

#include "MidiMap.h"

#include <algorithm>

namespace
{
    // The controller and channel are fixed because only the range matters for the step.
    MidiMapEntry entryWithRange (int minValue, int maxValue) { return { 7, 0, minValue, maxValue }; }
}

// Every pair of ends, every controller value: the ends are reached exactly, the steps
// run one way only, and values beyond the span give the nearer end.
TEST (MidiMap, ControllerValuesReachBothEndsOfEveryRange)
{
    for (int minValue = 0; minValue <= 127; ++minValue)
        for (int maxValue = 0; maxValue <= 127; ++maxValue)
        {
            SCOPED_TRACE (::testing::Message() << "range " << minValue << ".." << maxValue);
            const auto entry = entryWithRange (minValue, maxValue);

            if (minValue == maxValue)
            {
                // With equal ends the span is zero, so no value gives a step.
                for (int value = 0; value <= 127; ++value)
                    ASSERT_FALSE (controllerValueToStep (entry, value).has_value());
                continue;
            }

            // Min always gives step 0 and Max gives 127, including inverted ranges where Min >
            // Max.
            ASSERT_EQ (controllerValueToStep (entry, minValue), 0);
            ASSERT_EQ (controllerValueToStep (entry, maxValue), 127);

            const int low = std::min (minValue, maxValue), high = std::max (minValue, maxValue);
            const bool rising = maxValue > minValue;
            int previous = *controllerValueToStep (entry, 0);

            for (int value = 0; value <= 127; ++value)
            {
                const int step = *controllerValueToStep (entry, value);
                ASSERT_GE (step, 0);
                ASSERT_LE (step, 127);
                // Clamping the value into the span must not change the step, which is how values
                // beyond the span land on the nearer end.
                ASSERT_EQ (step, *controllerValueToStep (entry, std::clamp (value, low, high))) << "value " << value;
                // For an inverted range such as 100..20, steps must fall as the value rises.
                ASSERT_TRUE (rising ? step >= previous : step <= previous) << "value " << value;
                previous = step;
            }
        }
}

TEST (MidiMap, StepsOfTypicalRanges)
{
    // In the inverted range 100..20, the value 20 gives 127. The value 110 lies beyond Min, so it
    // gives 0, and 10 lies beyond Max, so it gives 127.
    const struct { int minValue, maxValue, value, step; } cases[] = {
        { 0, 127, 64, 64 },
        { 0, 127, 0, 0 },
        { 0, 127, 127, 127 },
        { 100, 20, 20, 127 },    // inverted
        { 100, 20, 100, 0 },
        { 100, 20, 110, 0 },
        { 100, 20, 10, 127 },
        { 40, 80, 40, 0 },
        { 40, 80, 80, 127 },
        { 40, 80, 0, 0 },
        { 40, 80, 127, 127 },
        { 40, 80, 60, 63 },      // 20 of 40 steps: 63.5 rounded down
        { 0, 15, 15, 127 },      // where the single-precision formula stopped at 126
        { 0, 1, 0, 0 },
        { 0, 1, 1, 127 },
        { 0, 127, 200, 127 },    // out-of-range controller values still land on an end
        { 0, 127, -5, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (controllerValueToStep (entryWithRange (c.minValue, c.maxValue), c.value), c.step)
            << c.minValue << ".." << c.maxValue << " at " << c.value;
}

TEST (MidiMap, EchoBytesCarryTheEntrysControllerAndChannel)
{
    using Bytes = std::array<std::uint8_t, 3>;
    // The status byte is 0xB0 plus the channel minus one. Channel 0 and below send on channel 1,
    // and channels above 16 send on 16. A cc of -1 gives no echo. Other out-of-range cc and value
    // bytes are masked with 0x7F, so 200 becomes 72.
    const struct { MidiMapEntry entry; int value; std::optional<Bytes> bytes; } cases[] = {
        { { 7, 0, 0, 127 }, 64, Bytes { 0xB0, 7, 64 } },     // any channel sends on channel 1
        { { 7, 1, 0, 127 }, 64, Bytes { 0xB0, 7, 64 } },
        { { 7, 2, 0, 127 }, 64, Bytes { 0xB1, 7, 64 } },
        { { 7, 16, 0, 127 }, 1, Bytes { 0xBF, 7, 1 } },
        { { 7, 20, 0, 127 }, 1, Bytes { 0xBF, 7, 1 } },      // above 16 sends on 16
        { { 7, -3, 0, 127 }, 1, Bytes { 0xB0, 7, 1 } },
        { { 0, 0, 0, 127 }, 127, Bytes { 0xB0, 0, 127 } },
        { { 74, 3, 100, 20 }, 2, Bytes { 0xB2, 74, 2 } },    // the range does not matter
        { { -1, 0, 0, 127 }, 64, std::nullopt },             // no controller, no echo
        { { 200, 0, 0, 127 }, 200, Bytes { 0xB0, 200 & 0x7F, 200 & 0x7F } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (echoMessageFor (c.entry, c.value), c.bytes) << "cc " << c.entry.cc << " channel " << c.entry.channel;
}

TEST (MidiMap, SlotsKeepEveryFieldValueAndLimitTheRest)
{
    MidiMapSlot slot;
    // A fresh slot holds no controller (-1), channel 0 and the full range 0..127.
    EXPECT_EQ (slot.load(), (MidiMapEntry { -1, 0, 0, 127 }));

    // Every in-range cc and channel, with varying Min and Max, must come back unchanged.
    for (int cc = -1; cc <= 127; ++cc)
        for (int channel = 0; channel <= 16; ++channel)
        {
            const MidiMapEntry entry { cc, channel, (cc + 1) & 0x7F, 127 - channel };
            slot.store (entry);
            ASSERT_EQ (slot.load(), entry);
        }

    // Out-of-range fields clamp separately: cc to -1..127, channel to 0..16, and Min and Max to
    // 0..127. This holds even at the int32 extremes.
    const struct { MidiMapEntry stored, loaded; } limited[] = {
        { { 200, 17, -1, 999 }, { 127, 16, 0, 127 } },
        { { -5, -2, 128, -40 }, { -1, 0, 127, 0 } },
        { { INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN }, { -1, 16, 127, 0 } },
    };
    for (const auto& c : limited)
    {
        slot.store (c.stored);
        EXPECT_EQ (slot.load(), c.loaded);
    }

    slot.store ({ 7, 0, 100, 20 });
    // learn replaces only the controller and channel.
    slot.learn (74, 3);
    EXPECT_EQ (slot.load(), (MidiMapEntry { 74, 3, 100, 20 })) << "learning keeps the range";
}

TEST (MidiMap, DefaultEntriesFollowTheParameterTable)
{
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (defaultMidiMapEntry (parameterDefinitions[i]), (MidiMapEntry { parameterDefinitions[i].defaultMidiCC, 0, 0, 127 }));
}
