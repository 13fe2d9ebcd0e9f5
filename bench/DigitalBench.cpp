// Cost of the digital reverb: one stereo frame, and the two parameter changes
// that rewrite delay lines (they run on whichever thread changes a parameter).
//
// Each frame benchmark runs one frame per iteration, so the Time column is ns per
// stereo frame. The counter audio_s is the audio seconds processed per second of run time:
// the frame period at the engine's rate divided by the measured time.

#include "DigitalReverbEngine.h"
#include "EngineTestHelpers.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>

using namespace lorvaneq;

namespace
{
constexpr int noiseFrames = 4096; // power of two, cycled with a mask

const std::array<float, 2 * noiseFrames>& noise()
{
    static const auto table = [] {
        std::array<float, 2 * noiseFrames> samples {};
        std::mt19937 random (1);
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
        for (auto& s : samples)
            s = uniform (random);
        return samples;
    }();
    return table;
}

// Longest tail: every parameter at its end that keeps the most sound in the lines.
void applyExtremeSettings (DigitalReverbEngine& engine)
{
    engine.setLowPass (1.0f);
    engine.setHighPass (0.0f);
    engine.setDecay (1.0f);
    engine.setDamping (0.0f);
    engine.setPreDelay (1.0f);
    engine.setEarlyLevel (1.0f);
    engine.setDiffusion (1.0f);
    engine.setRoomSize (1.0f);
    engine.setLevel (1.0f);
}

void frame (benchmark::State& state, float rate, bool extreme)
{
    const lorvaneq::testing::ScopedFlushToZero flushToZero;
    DigitalReverbEngine engine (rate);
    if (extreme)
        applyExtremeSettings (engine);

    const auto& input = noise();
    unsigned position = 0;
    // Fill the lines first so the measured frames run on a full tail.
    for (int i = 0; i < (int) rate; ++i, position = (position + 1) & (noiseFrames - 1))
    {
        float left = input[2 * position], right = input[2 * position + 1];
        engine.process (left, right);
    }

    for (auto _ : state)
    {
        float left = input[2 * position], right = input[2 * position + 1];
        engine.process (left, right);
        benchmark::DoNotOptimize (left);
        benchmark::DoNotOptimize (right);
        position = (position + 1) & (noiseFrames - 1);
    }
    state.counters["audio_s"] = benchmark::Counter (1.0 / rate, benchmark::Counter::kIsIterationInvariantRate);
}

// Alternates between the two ends of the range so every call really changes the lengths.
void lengthChange (benchmark::State& state, float rate, void (DigitalReverbEngine::*setter) (float) noexcept)
{
    DigitalReverbEngine engine (rate);
    bool large = false;
    for (auto _ : state)
    {
        large = ! large;
        (engine.*setter) (large ? 1.0f : 0.0f);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK_CAPTURE (frame, digital_44k_default, 44100.0f, false);
BENCHMARK_CAPTURE (frame, digital_48k_default, 48000.0f, false);
BENCHMARK_CAPTURE (frame, digital_44k_extreme, 44100.0f, true);
BENCHMARK_CAPTURE (frame, digital_48k_extreme, 48000.0f, true);

BENCHMARK_CAPTURE (lengthChange, digital_setRoomSize_44k, 44100.0f, &DigitalReverbEngine::setRoomSize);
BENCHMARK_CAPTURE (lengthChange, digital_setRoomSize_48k, 48000.0f, &DigitalReverbEngine::setRoomSize);
BENCHMARK_CAPTURE (lengthChange, digital_setPreDelay_44k, 44100.0f, &DigitalReverbEngine::setPreDelay);
BENCHMARK_CAPTURE (lengthChange, digital_setPreDelay_48k, 48000.0f, &DigitalReverbEngine::setPreDelay);
