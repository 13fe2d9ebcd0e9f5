#pragma once

#include <algorithm>
#include <vector>

namespace lorvaneq
{

// A delay line read at a fractional position between the write index and one
// full length behind it, with linear interpolation.
class ModulatedDelay
{
public:
    int length = 0;            // the index wraps at this
    int index = 0;             // write position
    std::vector<float> buffer; // length + 10 samples

    // Sets the length and empties the line. Allocates; not for the audio thread.
    void setLength (int n)
    {
        length = n < 1 ? 1 : n;
        index = 0;
        buffer.resize (static_cast<std::size_t> (length) + 10, 0.0f);
        index = 0;
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    }

    // Writes x at the index, then advances it.
    inline void write (float x) noexcept
    {
        buffer[(std::size_t) index] = x;
        advance();
    }

    // Moves the index one step, wrapping at the length.
    inline void advance() noexcept
    {
        if (++index >= length)
            index = 0;
    }

    // Reads (1 - m) lengths after the index, circularly, interpolating linearly. 0 <= m <= 1.
    inline float readModulated (float m) const noexcept
    {
        const float lengthF = static_cast<float> (length);
        const float position = lengthF - lengthF * m;
        const int whole = static_cast<int> (position);
        int p0 = index + whole;
        if (p0 >= length)
            p0 -= length;
        int p1 = p0 + 1;
        if (p1 >= length)
            p1 -= length;
        const float frac = position - static_cast<float> (whole);
        return (buffer[(std::size_t) p1] - buffer[(std::size_t) p0]) * frac + buffer[(std::size_t) p0];
    }

    // Silences every sample; the index stays.
    void clear() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    }
};

} // namespace lorvaneq
