// Hammers the processor from the threads a host uses at once: automation from two
// threads, the message thread's kicks and meter reads, prepareToPlay at changing rates
// and releaseResources, and the audio thread's blocks under the callback lock. Run under
// ThreadSanitizer (tools/sanitize.sh) it must report nothing; in every build the sound
// must stay finite and the last values set must be in force.

#include "TestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>

TEST_F (ProcessorTest, ParameterChangesRebuildsAndBlocksFromManyThreadsAtOnce)
{
    prepare (44100.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<bool> soundWasFinite { true };
    std::atomic<int> blocksProcessed { 0 };

    auto automate = [&] (juce::uint32 seed)
    {
        juce::Random random ((juce::int64) seed);
        while (! stop.load())
        {
            auto* p = processor->parameters[random.nextInt (numParameters)];
            p->setValueNotifyingHost (random.nextFloat());
            (void) processor->getParameterValueText (random.nextInt (numParameters));
        }
    };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        juce::uint32 seed = 1;
        while (! stop.load())
        {
            fillWithNoise (block, seed++);
            {
                const juce::ScopedLock lock (processor->getCallbackLock());
                processor->processBlock (block, midi);
            }
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    if (! std::isfinite (block.getSample (channel, i)))
                        soundWasFinite = false;
            ++blocksProcessed;
        }
    });

    std::thread automation1 (automate, 11u);
    std::thread automation2 (automate, 22u);

    std::thread message ([&]
    {
        while (! stop.load())
        {
            processor->requestSpringKick (0.5f);
            (void) processor->springMeterLevel.load();
            (void) processor->inputMeterLevel.load();
            std::this_thread::yield();
        }
    });

    // The host thread: re-prepares at changing rates (half of them rebuild the engines).
    const double rates[] = { 48000.0, 88200.0, 96000.0, 44100.0, 192000.0, 32000.0 };
    for (int round = 0; round < 60; ++round)
    {
        const double rate = rates[round % 6];
        prepareProcessor (*processor, rate, 256);
        if (round % 5 == 4)
            processor->releaseResources();
        const int target = blocksProcessed.load() + 2;
        while (blocksProcessed.load() < target)
            std::this_thread::yield();
    }

    stop = true;
    for (auto* thread : { &audio, &automation1, &automation2, &message })
        thread->join();

    EXPECT_TRUE (soundWasFinite.load());

    // Whatever the threads left behind, a last change is in force at the next block.
    parameter ("Dry_Inp").setValue (0.0f);
    processNoise (256);
    EXPECT_EQ (processor->pendingParameterMask.load(), 0u);
}
