#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lorvaneq
{

// The storage behind every delay line: a block of samples, the length at which the index
// wraps (at most the block's size) and the index, the line's current read and write
// position. The per-sample operations never allocate and keep every access inside the
// block; only reserve() and resize() allocate.
//
// The index is kept as a pointer to its sample and the wrap point as a pointer too, so a
// step reads, writes and advances without index arithmetic: the sample is at the cursor,
// and advancing is an increment and one comparison whose wrap branch is rarely taken.
class CircularBuffer
{
public:
    CircularBuffer() noexcept = default;

    // A copy has its own block with the same samples, length and index.
    CircularBuffer (const CircularBuffer& other)
        : samples (other.samples), length (other.length)
    {
        place (other.getIndex());
    }

    CircularBuffer& operator= (const CircularBuffer& other)
    {
        if (this != &other)
        {
            const int otherIndex = other.getIndex();
            samples = other.samples;
            length = other.length;
            place (otherIndex);
        }
        return *this;
    }

    // Makes room for up to `capacity` samples, so that later resizes within it never allocate.
    // Not for the audio thread.
    void reserve (int capacity)
    {
        const int current = getIndex();
        samples.reserve (static_cast<std::size_t> (std::max (capacity, 0)));
        place (current);
    }

    // Holds exactly `size` samples (at least one), all silent, wraps at `wrapLength` (at least
    // one, at most the size) and starts again at index 0. Allocates only beyond what is reserved.
    void resize (int size, int wrapLength)
    {
        const int count = std::max (size, 1);
        samples.assign (static_cast<std::size_t> (count), 0.0f);
        length = std::clamp (wrapLength, 1, count);
        place (0);
    }

    // The index wraps at n from now on (at most the size; a length below one wraps it to 0
    // at every step). The samples and the index stay: an index at or beyond the new length
    // wraps to 0 at its next advance.
    void setLength (int n) noexcept
    {
        length = std::min (n, getSize());
        wrapEnd = samples.data() + std::max (length, 0);
    }

    // Silences every sample; the index stays.
    void clear() noexcept
    {
        std::fill (samples.begin(), samples.end(), 0.0f);
    }

    // Moves the index back to the start.
    void rewind() noexcept
    {
        cursor = samples.data();
    }

    // The sample at the index.
    inline float read() const noexcept
    {
        return *cursor;
    }

    // Replaces the sample at the index.
    inline void write (float x) noexcept
    {
        *cursor = x;
    }

    // Moves the index one step: it becomes 0 when it reaches or passes the length.
    inline void advance() noexcept
    {
        float* const next = cursor + 1;
        cursor = next < wrapEnd ? next : samples.data();
    }

    // The sample `steps` positions after the index, the position wrapped once: steps - length
    // positions after it when the index plus steps is at or beyond the length.
    inline const float* ahead (std::ptrdiff_t steps) const noexcept
    {
        return steps < wrapEnd - cursor ? cursor + steps : cursor + (steps - length);
    }

    // The sample after the one at p, the position wrapped once at the length.
    inline const float* after (const float* p) const noexcept
    {
        return p + 1 < wrapEnd ? p + 1 : p + 1 - length;
    }

    // The sample at a position from 0 to size - 1, regardless of the index.
    inline float sampleAt (int position) const noexcept
    {
        return samples[static_cast<std::size_t> (position)];
    }

    int getLength() const noexcept { return length; }
    int getIndex() const noexcept { return static_cast<int> (cursor - samples.data()); }
    int getSize() const noexcept { return static_cast<int> (samples.size()); }

    // How many samples the block can hold without allocating, and where it is (for tests).
    std::size_t getCapacity() const noexcept { return samples.capacity(); }
    const float* getData() const noexcept { return samples.data(); }

private:
    // Points the cursor at `index` and the wrap point at the length, in the current block.
    void place (int index) noexcept
    {
        cursor = samples.data() + index;
        wrapEnd = samples.data() + std::clamp (length, 0, getSize());
    }

    float* cursor = nullptr;  // the sample at the index
    float* wrapEnd = nullptr; // one past the last position in use: the index wraps here
    std::vector<float> samples;
    int length = 1;
};

} // namespace lorvaneq
