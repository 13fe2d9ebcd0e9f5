#pragma once

#include "CircularBuffer.h"
#include "Lanes.h"

#include <array>
#include <cstddef>

namespace lorvaneq
{

// Four units of the spring tank that take the same input, stepped side by side as four
// lanes. Each unit is a delay loop with a one-pole low-pass and a gain in its feedback
// path (a lowpass-feedback comb). Its buffer is sized once, for the longest loop; tension
// only shortens the part of it in use.
class SpringGroup
{
public:
    static constexpr int units = 4;

    // Sizes unit i's loop to n samples (at least 1), all in use, and silences it.
    // Allocates: construction only.
    void setLength (int unit, int n)
    {
        loops[(std::size_t) unit].resize (n, n);
    }

    // Sets every unit's loop gain.
    void setFeedback (float gain) noexcept
    {
        for (auto& lane : feedback)
            lane = gain;
    }

    // Sets every unit's loop low-pass weights a and 1 - a.
    void setDamping (float a) noexcept
    {
        for (int i = 0; i < units; ++i)
        {
            stateWeight[i] = a;
            inputWeight[i] = 1.0f - a;
        }
    }

    // Every unit uses the fraction x of its full loop. The indices stay where they are; one
    // at or beyond its new length wraps to 0 at its next advance.
    void setTension (float x) noexcept
    {
        for (auto& loop : loops)
            loop.setLength (static_cast<int> (static_cast<float> (loop.getSize()) * x));
    }

    // Silences the loops; the indices and the low-pass states stay.
    void clear() noexcept
    {
        for (auto& loop : loops)
            loop.clear();
    }

    // One step of the four loops on the same input x; returns the four samples read before
    // they are overwritten. Per unit: y = buffer[index]; state = y * (1 - a) + a * state;
    // buffer[index] = state * feedback + x; the index advances.
    inline Float4 process (float x) noexcept
    {
        const Float4 read (loops[0].read(), loops[1].read(), loops[2].read(), loops[3].read());
        const Float4 state = read * Float4::load (inputWeight) + Float4::load (stateWeight) * Float4::load (lowpassState);
        state.store (lowpassState);

        alignas (16) float written[units];
        (state * Float4::load (feedback) + Float4 (x)).store (written);
        for (int i = 0; i < units; ++i)
        {
            loops[(std::size_t) i].write (written[i]);
            loops[(std::size_t) i].advance();
        }
        return read;
    }

    const CircularBuffer& getLoop (int unit) const noexcept { return loops[(std::size_t) unit]; }
    float getFeedback (int unit) const noexcept { return feedback[unit]; }
    float getStateWeight (int unit) const noexcept { return stateWeight[unit]; }
    float getInputWeight (int unit) const noexcept { return inputWeight[unit]; }
    float getLowpassState (int unit) const noexcept { return lowpassState[unit]; }

private:
    // The four units' coefficients and low-pass states, one lane each.
    alignas (16) float feedback[units] {};     // loop gain
    alignas (16) float stateWeight[units] {};  // a: weight of the low-pass state
    alignas (16) float inputWeight[units] {};  // 1 - a: weight of the sample read
    alignas (16) float lowpassState[units] {}; // loop low-pass state
    std::array<CircularBuffer, units> loops;   // each full loop; the index wraps at the length in use
};

} // namespace lorvaneq
