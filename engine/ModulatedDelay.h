#pragma once

#include "CircularBuffer.h"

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
        const float lengthF = static_cast<float> (line.getLength());
        const float position = lengthF - lengthF * m;
        const int whole = static_cast<int> (position);
        const int p0 = line.wrappedOnce (line.getIndex() + whole);
        const int p1 = line.wrappedOnce (p0 + 1);
        const float frac = position - static_cast<float> (whole);
        return (line.sampleAt (p1) - line.sampleAt (p0)) * frac + line.sampleAt (p0);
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
};

} // namespace lorvaneq
