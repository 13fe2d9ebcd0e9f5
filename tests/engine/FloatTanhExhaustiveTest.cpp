// floatTanh against the library's double-precision tangent rounded to float, for every
// one of the 2^32 float bit patterns (numbers, both zeros, denormals, infinities and
// NaNs), compared bit for bit. The patterns are shared out among all cores.
//
// The pass runs twice: with the processor's default arithmetic, and with flush-to-zero
// and denormals-are-zero on, as on a host's audio thread.

#include "FloatTanh.h"

#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using lorvaneq::floatTanh;
using lorvaneq::testing::ScopedFlushToZero;

namespace
{
struct Mismatches
{
    std::atomic<std::uint64_t> count { 0 };
    std::mutex firstMutex;
    std::vector<std::uint32_t> first; // the first few patterns that differ

    void add (std::uint32_t pattern)
    {
        if (count.fetch_add (1) < 8)
        {
            const std::lock_guard<std::mutex> lock (firstMutex);
            first.push_back (pattern);
        }
    }
};

float fromBits (std::uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

// Checks every pattern, in blocks of 2^20 handed out to the threads in turn.
void checkEveryPattern (bool flushToZero, Mismatches& mismatches)
{
    constexpr std::uint64_t blockSize = std::uint64_t (1) << 20;
    constexpr std::uint64_t blocks = (std::uint64_t (1) << 32) / blockSize;
    std::atomic<std::uint64_t> nextBlock { 0 };

    auto work = [&] {
        const ScopedFlushToZero mode (flushToZero);
        for (std::uint64_t block = nextBlock++; block < blocks; block = nextBlock++)
        {
            for (std::uint64_t i = block * blockSize; i < (block + 1) * blockSize; ++i)
            {
                const auto pattern = static_cast<std::uint32_t> (i);
                const float x = fromBits (pattern);
                const float expected = static_cast<float> (std::tanh (static_cast<double> (x)));
                if (bitsOf (floatTanh (x)) != bitsOf (expected))
                    mismatches.add (pattern);
            }
        }
    };

    const unsigned threadCount = std::max (2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < threadCount; ++t)
        threads.emplace_back (work);
    for (auto& thread : threads)
        thread.join();
}

std::string describe (const Mismatches& mismatches)
{
    std::string text;
    for (auto pattern : mismatches.first)
    {
        const float x = fromBits (pattern);
        char line[160];
        std::snprintf (line, sizeof (line), "  x = %a (0x%08" PRIx32 "): floatTanh %a, library %a\n", (double) x, pattern,
                       (double) floatTanh (x), (double) static_cast<float> (std::tanh (static_cast<double> (x))));
        text += line;
    }
    return text;
}
} // namespace

TEST (FloatTanhExhaustive, EqualsTheLibraryRoundedToFloatForEveryPattern)
{
    Mismatches mismatches;
    checkEveryPattern (false, mismatches);
    EXPECT_EQ (mismatches.count.load(), 0u) << describe (mismatches);
}

TEST (FloatTanhExhaustive, EqualsTheLibraryWithFlushToZeroForEveryPattern)
{
    Mismatches mismatches;
    checkEveryPattern (true, mismatches);
    EXPECT_EQ (mismatches.count.load(), 0u) << describe (mismatches);
}
