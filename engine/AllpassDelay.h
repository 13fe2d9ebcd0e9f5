#pragma once

#include "CircularBuffer.h"

namespace lorvaneq
{

// A delay line that serves both as a Schroeder allpass and as a plain delay.
// Storage is sized once by reserve() for the longest length the line will ever
// take, so setLength() never allocates afterwards.
class AllpassDelay
{
public:
    float gain = 0.5f; // allpass coefficient

    // Allocates storage for lines of up to maxLength samples. Not for the audio thread.
    void reserve (int maxLength)
    {
        line.reserve (maxLength + guardSamples);
    }

    // Sets the length (at least 1) and empties the line. Allocates only when n exceeds what
    // reserve() covered. The line holds 10 samples beyond its length that are never reached.
    void setLength (int n)
    {
        const int length = n < 1 ? 1 : n;
        line.resize (length + guardSamples, length);
    }

    // One allpass step: y = g*x + z^-N, and the line takes g*y - x.
    inline float processAllpass (float x) noexcept
    {
        const float y = gain * x + line.read();
        line.write (gain * y - x);
        line.advance();
        return y;
    }

    // As a plain delay: the sample at the index, its replacement, and the step to the next.
    inline float read() const noexcept { return line.read(); }
    inline void write (float x) noexcept { line.write (x); }
    inline void advance() noexcept { line.advance(); }

    // Empties the line and rewinds the index.
    void clear() noexcept
    {
        line.rewind();
        line.clear();
    }

    const CircularBuffer& getLine() const noexcept { return line; }
    int getLength() const noexcept { return line.getLength(); }

    static constexpr int guardSamples = 10;

private:
    CircularBuffer line;
};

} // namespace lorvaneq
