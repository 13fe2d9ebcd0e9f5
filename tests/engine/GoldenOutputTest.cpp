// The engine pair's output, bit for bit, for a table of cases: every routing, both
// internal rates, the parameter table's defaults and the extremes, a struck spring, and
// parameters that change between frames, each with flush-to-zero on (as on a host's
// audio thread) and off. Each case hashes every output sample and, every 1,024 frames,
// the three meter levels. The hashes were recorded from the reference build (x86-64,
// glibc's libm); any change to the arithmetic, its order or the delay positions shows
// here as a changed hash.

#include "ReverbEngine.h"

#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

using namespace lorvaneq;
using lorvaneq::testing::ScopedFlushToZero;
using lorvaneq::testing::TestNoise;

namespace
{
// 64-bit FNV-1a over the bytes of the values fed to it.
class OutputHash
{
public:
    void add (float value) noexcept
    {
        unsigned char bytes[sizeof (float)];
        std::memcpy (bytes, &value, sizeof (float));
        for (auto byte : bytes)
            hash = (hash ^ byte) * 0x100000001b3ull;
    }

    std::uint64_t value() const noexcept { return hash; }

private:
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

enum class Settings
{
    defaults,  // the parameter table's defaults
    allTop,    // every engine parameter at 127
    allZero,   // every engine parameter at 0
    kicked,    // defaults, and the spring struck at several strengths
    automated  // every parameter, the routing among them, changing between frames
};

struct Case
{
    const char* name;
    float rate;
    int routing;
    Settings settings;
    bool flushToZero;
    std::uint64_t expected;
};

constexpr std::array<int, 20> defaultValues { 64, 64, 64, 64, 64, 64, 64, 0, 32, 100,
                                              20, 64, 64, 64, 64, 64, 64, 32, 127, 1 };

constexpr int framesPerCase = 60000;

// Quiet noise, then a loud burst that drives the spring's saturation hard, then silence
// in which the tails decay toward the resonant filters' bias.
float amplitudeAt (int frame) noexcept
{
    if (frame < 24000)
        return 0.5f;
    if (frame < 34000)
        return 4.0f;
    return 0.0f;
}

std::uint64_t runCase (const Case& c)
{
    const ScopedFlushToZero flushMode (c.flushToZero);
    ReverbEngine pair (c.rate);

    for (int i = 0; i < 19; ++i)
    {
        const int value = c.settings == Settings::allTop ? 127 : c.settings == Settings::allZero ? 0 : defaultValues[(size_t) i];
        pair.setParameter (i, value);
    }
    pair.setParameter (19, c.routing);

    TestNoise noise;
    OutputHash hash;
    int automationStep = 0;

    for (int frame = 0; frame < framesPerCase; ++frame)
    {
        if (c.settings == Settings::kicked && (frame == 100 || frame == 9000 || frame == 27000 || frame == 40000))
            pair.kickSpring (frame == 9000 ? 1.0f : frame == 27000 ? 1.0f / 127.0f : 0.6f);

        if (c.settings == Settings::automated && frame % 997 == 0)
        {
            // Walks through every parameter with spread values (the routing among them,
            // out-of-range routings included), and strikes the spring now and then.
            const int index = automationStep % 20;
            const int value = index == 19 ? automationStep % 4 : (automationStep * 37 + 11) % 128;
            pair.setParameter (index, value);
            if (automationStep % 7 == 3)
                pair.kickSpring ((float) ((automationStep * 29) % 127 + 1) / 127.0f);
            ++automationStep;
        }

        const float amplitude = amplitudeAt (frame);
        float left = noise.next() * amplitude;
        float right = noise.next() * amplitude;
        pair.processFrame (left, right);
        hash.add (left);
        hash.add (right);

        if (frame % 1024 == 1023)
        {
            float springLevel = 0.0f, digitalLevel = 0.0f, inputLevel = 0.0f;
            pair.getMeterLevels (springLevel, digitalLevel, inputLevel);
            hash.add (springLevel);
            hash.add (digitalLevel);
            hash.add (inputLevel);
        }
    }
    return hash.value();
}

const Case cases[] = {
    // clang-format off
    { "defaults",  44100.0f, 0, Settings::defaults,  true,  0xa4acf4bce5988d48ull },
    { "defaults",  44100.0f, 1, Settings::defaults,  true,  0x6dc6ab324bcc811full },
    { "defaults",  44100.0f, 2, Settings::defaults,  true,  0xd0dee6f27e42a73full },
    { "defaults",  48000.0f, 0, Settings::defaults,  true,  0xad77a810750aabc6ull },
    { "defaults",  48000.0f, 1, Settings::defaults,  true,  0x77f6eb99ca76ae81ull },
    { "defaults",  48000.0f, 2, Settings::defaults,  true,  0xc60872a33a1980c4ull },
    { "all top",   44100.0f, 0, Settings::allTop,    true,  0x452708fe94f12c35ull },
    { "all top",   44100.0f, 1, Settings::allTop,    true,  0xba2cb4df05669306ull },
    { "all top",   44100.0f, 2, Settings::allTop,    true,  0x6b3bdf56fb6086efull },
    { "all top",   48000.0f, 0, Settings::allTop,    true,  0x3be9b9dd7fee8c0aull },
    { "all top",   48000.0f, 1, Settings::allTop,    true,  0xba770ca19468b183ull },
    { "all top",   48000.0f, 2, Settings::allTop,    true,  0x8114df671f0f0cadull },
    { "all zero",  44100.0f, 0, Settings::allZero,   true,  0x083a4197d0569c1eull },
    { "all zero",  48000.0f, 2, Settings::allZero,   true,  0xda40b1db71433283ull },
    { "kicked",    44100.0f, 0, Settings::kicked,    true,  0x4e6fa6f59fa108e8ull },
    { "kicked",    44100.0f, 1, Settings::kicked,    true,  0xe35e6c7529a46e94ull },
    { "kicked",    48000.0f, 2, Settings::kicked,    true,  0x9d949fd151f69501ull },
    { "automated", 44100.0f, 0, Settings::automated, true,  0xf6dd3be49ed76e8aull },
    { "automated", 48000.0f, 1, Settings::automated, true,  0x243c5ecd3e0dc0a2ull },
    { "automated", 48000.0f, 2, Settings::automated, true,  0x45af71500e26ece9ull },
    // Without flush-to-zero the silent tails run down through denormal numbers.
    { "defaults",  44100.0f, 1, Settings::defaults,  false, 0x6dc6ab324bcc811full },
    { "all top",   48000.0f, 0, Settings::allTop,    false, 0x3be9b9dd7fee8c0aull },
    { "all zero",  44100.0f, 2, Settings::allZero,   false, 0x438160ce78f93206ull },
    { "kicked",    48000.0f, 0, Settings::kicked,    false, 0x55d5db4bc99442c3ull },
    { "automated", 44100.0f, 2, Settings::automated, false, 0x7a0b1ac82d845392ull },
    // clang-format on
};
} // namespace

TEST (ReverbEngineGoldenOutput, EveryCaseGivesTheRecordedSamples)
{
    for (const auto& c : cases)
    {
        const auto actual = runCase (c);
        char description[160];
        std::snprintf (description, sizeof (description), "%s at %.0f Hz, routing %d, flush-to-zero %s: 0x%016" PRIx64,
                       c.name, (double) c.rate, c.routing, c.flushToZero ? "on" : "off", actual);
        EXPECT_EQ (actual, c.expected) << description;
    }
}
