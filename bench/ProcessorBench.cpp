// Cost of one instance's whole processBlock (MIDI handling, the pending parameter
// values, the sample-and-hold loop and the engine pair) at the common host rates, in
// 512-sample blocks of stereo noise at the parameters' defaults, as a host's audio
// thread calls it.
//
// "time_per_sample" (per host sample) and "time_per_block" are the figures to read;
// the main in BenchMain.cpp prints them beside the engine pair's time per frame.

#include "EngineTestHelpers.h"
#include "Processor.h"
#include "ProcessorTestAccess.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace lorvaneq;

using lorvaneq::testing::TestNoise;

namespace
{
constexpr int blockSize = 512;
constexpr int blocksPerIteration = 8;

void processorBlocks (benchmark::State& state)
{
    // The processor's files go to a temporary home, where no update check is due.
    static TemporaryHome home (true);
    const auto rate = (double) state.range (0);

    auto processor = std::make_unique<LorvaneqAudioProcessor>();
    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);

    // Every iteration plays the same stretch of noise: processBlock works in place.
    juce::AudioBuffer<float> noise (2, blockSize * blocksPerIteration);
    TestNoise source;
    for (int i = 0; i < noise.getNumSamples(); ++i)
    {
        noise.setSample (0, i, source.next() * 0.5f);
        noise.setSample (1, i, source.next() * 0.5f);
    }

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            // The copy of the input (about 0.1 us) is timed with the block: pausing
            // the clock around it would cost more than it.
            block.copyFrom (0, 0, noise, 0, b * blockSize, blockSize);
            block.copyFrom (1, 0, noise, 1, b * blockSize, blockSize);
            midi.clear();

            const juce::ScopedLock lock (processor->getCallbackLock());
            processor->processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
    }

    const auto blocks = (double) state.iterations() * blocksPerIteration;
    state.counters["time_per_sample"] = benchmark::Counter (blocks * blockSize, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["time_per_block"] = benchmark::Counter (blocks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["internal_rate"] = ProcessorTestAccess::internalSampleRate (*processor);
}
} // namespace

BENCHMARK (processorBlocks)->ArgNames ({ "rate" })->Arg (44100)->Arg (48000)->Arg (96000)->Arg (192000);
