#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lorvaneq
{

// One coil of the spring tank: a delay loop with a one-pole low-pass and a gain
// in its feedback path (a lowpass-feedback comb). The buffer is sized once, for
// the longest loop; tension only shortens the part of it in use.
class SpringUnit
{
public:
    std::vector<float> buffer; // fullLength samples
    float feedback = 0.0f;     // loop gain, from the engine's decay
    float lowpassState = 0.0f; // loop low-pass state
    float stateWeight = 0.0f;  // a: weight of the low-pass state
    float inputWeight = 0.0f;  // 1 - a: weight of the sample read
    int index = 0;             // read and write position
    int fullLength = 0;        // buffer length, fixed at construction
    int activeLength = 0;      // loop length in use, never above fullLength; the index wraps at it

    // Sizes the loop to n samples, all in use, and silences it. Allocates: construction only.
    void setLength (int n)
    {
        // A loop of at least one sample keeps the reads in the buffer at any rate.
        fullLength = std::max (n, 1);
        activeLength = fullLength;
        index = 0;
        buffer.assign (static_cast<std::size_t> (fullLength), 0.0f);
    }

    // Sets the loop gain.
    void setFeedback (float x) noexcept { feedback = x; }

    // Sets the loop low-pass weights a and 1 - a.
    void setDamping (float x) noexcept
    {
        stateWeight = x;
        inputWeight = 1.0f - x;
    }

    // Uses the fraction x of the full loop. The index stays where it is; if it lies at or
    // beyond the new length it wraps to 0 at its next advance.
    void setTension (float x) noexcept
    {
        activeLength = std::min (static_cast<int> (static_cast<float> (fullLength) * x), fullLength);
    }

    // Silences the loop; the index and the low-pass state stay.
    void clear() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    }

    // One step of the loop; returns the sample read before it is overwritten.
    inline float process (float x) noexcept
    {
        const float y = buffer[(std::size_t) index];
        lowpassState = y * inputWeight + stateWeight * lowpassState;
        buffer[(std::size_t) index] = lowpassState * feedback + x;
        if (++index >= activeLength)
            index = 0;
        return y;
    }
};

} // namespace lorvaneq
