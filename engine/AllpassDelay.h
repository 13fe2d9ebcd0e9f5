#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lorvaneq
{

// A delay line that serves both as a Schroeder allpass and as a plain delay.
// Storage is sized once by reserve() for the longest length the line will ever
// take, so setLength() never allocates afterwards.
class AllpassDelay
{
public:
    std::vector<float> buffer; // length + 10 samples in use; only the first `length` are reached
    int length = 0;            // the index wraps at this
    int index = 0;             // current read and write position
    float gain = 0.5f;         // allpass coefficient

    // Allocates storage for lines of up to maxLength samples. Not for the audio thread.
    void reserve (int maxLength)
    {
        buffer.reserve (static_cast<std::size_t> (maxLength) + guardSamples);
    }

    // Sets the length and empties the line. Allocates only when n exceeds what reserve() covered.
    void setLength (int n)
    {
        length = n < 1 ? 1 : n;
        index = 0;
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        buffer.resize (static_cast<std::size_t> (length) + guardSamples, 0.0f);
        index = 0;
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    }

    // One allpass step: y = g*x + z^-N, and the line takes g*y - x.
    inline float processAllpass (float x) noexcept
    {
        const float y = gain * x + buffer[(std::size_t) index];
        buffer[(std::size_t) index] = gain * y - x;
        advance();
        return y;
    }

    // Moves the index one step, wrapping at the length.
    inline void advance() noexcept
    {
        if (++index >= length)
            index = 0;
    }

    // Empties the line and rewinds the index.
    void clear() noexcept
    {
        index = 0;
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    }

    static constexpr std::size_t guardSamples = 10;
};

} // namespace lorvaneq
