// Cost of the whole engine pair per computed stereo frame, for each routing, beside
// JUCE's own stereo reverb at its default settings as a reference measured in the
// same run; and the cost of building a pair (time and heap bytes).
//
// "time_per_frame" is the figure to read; the main in BenchMain.cpp prints the ratio
// of each pair run to the reference at the same rate, and the ratios measured with the
// two in turns (pairAgainstJuceReverb), which hold up better on a busy machine.

#include "AllocationCounter.h"
#include "EngineTestHelpers.h"
#include "ReverbEngine.h"

#include <benchmark/benchmark.h>

#if LORVANEQ_BENCH_WITH_JUCE
 #include <juce_audio_basics/juce_audio_basics.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

using namespace lorvaneq;
using lorvaneq::testing::ScopedFlushToZero;
using lorvaneq::testing::TestNoise;

namespace
{
constexpr int framesPerIteration = 4096;

// The parameter table's defaults and a setting with every parameter at its top.
constexpr std::array<int, 20> defaultValues { 64, 64, 64, 64, 64, 64, 64, 0, 32, 100,
                                              20, 64, 64, 64, 64, 64, 64, 32, 127, 1 };
constexpr const char* settingsNames[] = { "defaults", "all top" };

struct StereoNoise
{
    std::vector<float> left, right;

    StereoNoise()
    {
        TestNoise noise;
        for (int i = 0; i < framesPerIteration; ++i)
        {
            left.push_back (noise.next() * 0.5f);
            right.push_back (noise.next() * 0.5f);
        }
    }
};

void reportFrames (benchmark::State& state)
{
    const auto frames = (double) state.iterations() * framesPerIteration;
    state.SetItemsProcessed ((int64_t) frames);
    state.counters["time_per_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void pairFrames (benchmark::State& state)
{
    const ScopedFlushToZero flushToZero;
    const auto rate = (float) state.range (0);
    const int routing = (int) state.range (1);
    const bool extreme = state.range (2) != 0;
    state.SetLabel (settingsNames[extreme ? 1 : 0]);

    ReverbEngine pair (rate);
    for (int i = 0; i < 19; ++i)
        pair.setParameter (i, extreme ? 127 : defaultValues[(size_t) i]);
    pair.setParameter (19, routing);

    const StereoNoise noise;
    for (auto _ : state)
    {
        for (int i = 0; i < framesPerIteration; ++i)
        {
            float left = noise.left[(size_t) i], right = noise.right[(size_t) i];
            pair.processFrame (left, right);
            benchmark::DoNotOptimize (left);
            benchmark::DoNotOptimize (right);
        }
    }
    reportFrames (state);
}

void pairConstruction (benchmark::State& state)
{
    const auto rate = (float) state.range (0);
    const auto bytesBefore = lorvaneq::bench::allocatedBytes();
    { ReverbEngine measured (rate); benchmark::DoNotOptimize (&measured); }
    const auto heapBytes = lorvaneq::bench::allocatedBytes() - bytesBefore;

    for (auto _ : state)
    {
        auto pair = std::make_unique<ReverbEngine> (rate);
        benchmark::DoNotOptimize (pair.get());
    }
    state.counters["heap_bytes"] = (double) heapBytes;
    state.counters["object_bytes"] = (double) sizeof (ReverbEngine);
}

#if LORVANEQ_BENCH_WITH_JUCE
// JUCE's reverb processes a block at a time; the block is the same size as the pair's run.
void juceReverbFrames (benchmark::State& state)
{
    const ScopedFlushToZero flushToZero;
    juce::Reverb reverb;
    reverb.setSampleRate ((double) state.range (0));
    reverb.setParameters (juce::Reverb::Parameters());

    const StereoNoise noise;
    std::vector<float> left (noise.left), right (noise.right);
    for (auto _ : state)
    {
        std::copy (noise.left.begin(), noise.left.end(), left.begin());
        std::copy (noise.right.begin(), noise.right.end(), right.begin());
        reverb.processStereo (left.data(), right.data(), framesPerIteration);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    reportFrames (state);
}

BENCHMARK (juceReverbFrames)->ArgNames ({ "rate" })->Arg (44100)->Arg (48000);

// The pair and JUCE's reverb in turns, 4,096 frames of each per iteration, so that both see
// the same conditions on a busy machine. Each side's figure is the lower quartile of its
// runs' times (the runs least disturbed by other work); "ratio" is pair / reference.
void pairAgainstJuceReverb (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const ScopedFlushToZero flushToZero;
    const auto rate = (float) state.range (0);
    const bool extreme = state.range (2) != 0;
    state.SetLabel (settingsNames[extreme ? 1 : 0]);

    ReverbEngine pair (rate);
    for (int i = 0; i < 19; ++i)
        pair.setParameter (i, extreme ? 127 : defaultValues[(size_t) i]);
    pair.setParameter (19, (int) state.range (1));

    juce::Reverb reverb;
    reverb.setSampleRate ((double) rate);
    reverb.setParameters (juce::Reverb::Parameters());

    const StereoNoise noise;
    std::vector<float> left (noise.left), right (noise.right);
    std::vector<double> pairTimes, referenceTimes;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (int i = 0; i < framesPerIteration; ++i)
        {
            float l = noise.left[(size_t) i], r = noise.right[(size_t) i];
            pair.processFrame (l, r);
            benchmark::DoNotOptimize (l);
            benchmark::DoNotOptimize (r);
        }
        const auto pairDone = Clock::now();
        std::copy (noise.left.begin(), noise.left.end(), left.begin());
        std::copy (noise.right.begin(), noise.right.end(), right.begin());
        reverb.processStereo (left.data(), right.data(), framesPerIteration);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        const auto referenceDone = Clock::now();

        pairTimes.push_back (std::chrono::duration<double> (pairDone - start).count());
        referenceTimes.push_back (std::chrono::duration<double> (referenceDone - pairDone).count());
    }

    const auto lowerQuartilePerFrame = [] (std::vector<double>& times) {
        std::sort (times.begin(), times.end());
        return times[times.size() / 4] / framesPerIteration;
    };
    const double pairSeconds = lowerQuartilePerFrame (pairTimes);
    const double referenceSeconds = lowerQuartilePerFrame (referenceTimes);
    state.counters["pair_ns"] = pairSeconds * 1e9;
    state.counters["reference_ns"] = referenceSeconds * 1e9;
    state.counters["ratio"] = pairSeconds / referenceSeconds;
}

BENCHMARK (pairAgainstJuceReverb)->ArgNames ({ "rate", "routing", "extreme" })->ArgsProduct ({ { 44100, 48000 }, { 0, 1, 2 }, { 0, 1 } });
#endif

} // namespace

BENCHMARK (pairFrames)->ArgNames ({ "rate", "routing", "extreme" })->ArgsProduct ({ { 44100, 48000 }, { 0, 1, 2 }, { 0, 1 } });
BENCHMARK (pairConstruction)->ArgNames ({ "rate" })->Arg (44100)->Arg (48000)->Unit (benchmark::kMicrosecond);
