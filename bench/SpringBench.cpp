// Cost of one stereo frame of the spring-tank engine.
//
// Arguments: the rate in Hz, then the settings row (0 the parameter table's defaults,
// 1 every parameter at its top, 2 every parameter at 0) or, for the silence runs,
// whether flush-to-zero is on. "time_per_frame" is the figure to read.

#include "EngineTestHelpers.h"
#include "SpringReverbEngine.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace lorvaneq;
using lorvaneq::testing::ScopedFlushToZero;
using lorvaneq::testing::SpringSettings;
using lorvaneq::testing::TestNoise;

namespace
{

constexpr int framesPerIteration = 4096;

const SpringSettings settingsRows[] = {
    lorvaneq::testing::tableDefaults,
    { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f },
    { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
};

const char* const settingsNames[] = { "defaults", "all top", "all zero" };

std::vector<float> makeNoise (int samples)
{
    TestNoise noise;
    std::vector<float> out ((size_t) samples);
    for (auto& s : out)
        s = noise.next();
    return out;
}

void reportFrames (benchmark::State& state)
{
    const auto frames = (double) state.iterations() * framesPerIteration;
    state.SetItemsProcessed ((int64_t) frames);
    state.counters["time_per_frame"] = benchmark::Counter (frames,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Full-scale stereo noise in, flush-to-zero on, as on a host's audio thread.
void springWithNoise (benchmark::State& state)
{
    const ScopedFlushToZero flushToZero;
    const auto rate = (float) state.range (0);
    const auto row = (size_t) state.range (1);
    state.SetLabel (settingsNames[row]);

    SpringReverbEngine engine (rate);
    settingsRows[row].applyTo (engine);
    const std::vector<float> noise = makeNoise (2 * framesPerIteration);

    for (auto _ : state)
    {
        for (int i = 0; i < framesPerIteration; ++i)
        {
            float left = noise[(size_t) (2 * i)];
            float right = noise[(size_t) (2 * i + 1)];
            engine.process (left, right);
            benchmark::DoNotOptimize (left);
            benchmark::DoNotOptimize (right);
        }
        engine.kick (1.0f); // keep the exciter busy too
    }
    reportFrames (state);
}

// Silence after a burst of noise and a full kick: the decaying tail, with and without
// flush-to-zero, to show what denormal numbers would cost where the host leaves it off.
void springSilenceAfterBurst (benchmark::State& state)
{
    const auto rate = (float) state.range (0);
    const bool flush = state.range (1) != 0;
    state.SetLabel (flush ? "flush-to-zero on" : "flush-to-zero off");
    const ScopedFlushToZero flushMode (flush);

    SpringReverbEngine engine (rate);
    settingsRows[0].applyTo (engine);
    const std::vector<float> noise = makeNoise ((int) rate);
    engine.kick (1.0f);
    for (size_t i = 0; i + 1 < noise.size(); i += 2)
    {
        float left = noise[i], right = noise[i + 1];
        engine.process (left, right);
    }

    for (auto _ : state)
    {
        for (int i = 0; i < framesPerIteration; ++i)
        {
            float left = 0.0f, right = 0.0f;
            engine.process (left, right);
            benchmark::DoNotOptimize (left);
            benchmark::DoNotOptimize (right);
        }
    }
    reportFrames (state);
}

} // namespace

BENCHMARK (springWithNoise)->ArgNames ({ "rate", "settings" })->ArgsProduct ({ { 44100, 48000 }, { 0, 1, 2 } });
BENCHMARK (springSilenceAfterBurst)->ArgNames ({ "rate", "ftz" })->ArgsProduct ({ { 44100, 48000 }, { 1, 0 } });
