#pragma once

#include "CircularBuffer.h"

#include <cstddef>

namespace lorvaneq
{

// A delay line read at a fractional position between the write index and one
// full length behind it, with linear interpolation.
class ModulatedDelay
{
public:
    // Sets the length (at least 1) and empties the line, which holds `guard` samples beyond
    // its length. Allocates; not for the audio thread.
    void setLength (int n, int guard = 10)
    {
        const int length = n < 1 ? 1 : n;
        line.resize (length + guard, length);
        lengthF = static_cast<float> (line.getLength());
    }

    // Writes x at the index, then advances it.
    inline void write (float x) noexcept
    {
        line.write (x);
        line.advance();
    }

    // Replaces the sample at the index, which stays.
    inline void writeInPlace (float x) noexcept { line.write (x); }

    // Moves the index one step, wrapping at the length.
    inline void advance() noexcept { line.advance(); }

    // Reads (1 - m) lengths after the index, circularly, interpolating linearly. 0 <= m <= 1.
    inline float readModulated (float m) const noexcept
    {
        const float position = lengthF - lengthF * m;
        const auto whole = static_cast<std::ptrdiff_t> (position);
        const float* const p0 = line.ahead (whole);
        const float* const p1 = line.after (p0);
        const float frac = position - static_cast<float> (whole);
        return (*p1 - *p0) * frac + *p0;
    }

    // Silences every sample; the index stays.
    void clear() noexcept { line.clear(); }

    // Silences every sample and rewinds the index.
    void reset() noexcept
    {
        line.rewind();
        line.clear();
    }

    const CircularBuffer& getLine() const noexcept { return line; }
    int getLength() const noexcept { return line.getLength(); }

private:
    CircularBuffer line;
    float lengthF = 1.0f; // the length as a float, for the read position

};

} // namespace lorvaneq
