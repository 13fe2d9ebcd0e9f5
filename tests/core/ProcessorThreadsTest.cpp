// Hammers the processor from the threads a host uses at once: automation from two
// threads, the message thread's kicks and meter reads, prepareToPlay at changing rates
// and releaseResources, and the audio thread's blocks under the callback lock. Run under
// ThreadSanitizer (tools/sanitize.sh) it must report nothing; in every build the sound
// must stay finite and the last values set must be in force.

#include "RepeatingThread.h"
#include "TestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
    // A host's audio thread: blocks of noise through processBlock under the callback
    // lock, as every client runs them, until stopped; it notes whether every sample
    // that came out was finite.
    class AudioThread
    {
    public:
        AudioThread (LorvaneqAudioProcessor& processorToRun, int blockSize)
            : block (2, blockSize), thread ([this, &processorToRun] { runBlock (processorToRun); })
        {
        }

        void stopAndJoin()                     { thread.stopAndJoin(); }
        void waitForBlocks (int count) const   { thread.waitForRounds (count); }

        std::atomic<bool> soundWasFinite { true };

    private:
        void runBlock (LorvaneqAudioProcessor& processor)
        {
            fillWithNoise (block, seed++);
            {
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (block, midi);
            }
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    if (! std::isfinite (block.getSample (channel, i)))
                        soundWasFinite = false;
        }

        juce::AudioBuffer<float> block;
        juce::MidiBuffer midi;
        juce::uint32 seed = 1;
        RepeatingThread thread;   // last: it starts once the members above exist
    };
}

TEST_F (ProcessorTest, ParameterChangesRebuildsAndBlocksFromManyThreadsAtOnce)
{
    prepare (44100.0, 256);

    std::atomic<bool> stop { false };

    auto automate = [&] (juce::uint32 seed)
    {
        juce::Random random ((juce::int64) seed);
        while (! stop.load())
        {
            auto* p = &processor->getWejParameter (random.nextInt (numParameters));
            p->setValueNotifyingHost (random.nextFloat());
            (void) processor->getParameterValueText (random.nextInt (numParameters));
        }
    };

    AudioThread audio (*processor, 256);
    std::thread automation1 (automate, 11u);
    std::thread automation2 (automate, 22u);

    std::thread message ([&]
    {
        while (! stop.load())
        {
            processor->requestSpringKick (0.5f);
            (void) processor->getMeterLevels();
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
        audio.waitForBlocks (2);
    }

    stop = true;
    audio.stopAndJoin();
    for (auto* thread : { &automation1, &automation2, &message })
        thread->join();

    EXPECT_TRUE (audio.soundWasFinite.load());

    // Whatever the threads left behind, a last change is in force at the next block.
    parameter ("Dry_Inp").setValue (0.0f);
    processNoise (256);
    EXPECT_EQ (ProcessorTestAccess::pendingParameterMask (*processor).load(), 0u);
}

// MIDI from every side at once: the audio thread's controllers and notes (mapping,
// learning, echoes), the message thread's hit pad, learn target and map edits and
// files, and host threads automating mapped parameters. Every event that leaves is an
// echo: a whole control change at position 0.
TEST_F (ProcessorTest, MidiLearnMappingAndEchoesFromManyThreadsAtOnce)
{
    prepare (44100.0, 128);
    for (int i = 0; i < numParameters; ++i)
        processor->setMidiMapEntry (i, { i % 8, i % 3, 0, 127 });

    const auto userMap = home.folder.getChildFile ("map.xml").getFullPathName();
    processor->saveMidiMap (userMap);

    std::atomic<bool> stop { false };
    std::atomic<bool> onlyEchoesLeft { true };
    std::atomic<int> blocksProcessed { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 128);
        juce::Random random (5);
        while (! stop.load())
        {
            juce::MidiBuffer midi;
            for (int n = 0; n < 6; ++n)
                midi.addEvent (juce::MidiMessage::controllerEvent (1 + random.nextInt (3), random.nextInt (8), random.nextInt (128)), n);
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) (1 + random.nextInt (127))), 7);

            fillWithNoise (block, (juce::uint32) blocksProcessed.load());
            {
                const juce::ScopedLock lock (processor->getCallbackLock());
                processor->processBlock (block, midi);
            }
            for (const auto& event : eventsOf (midi))
                if (event.position != 0 || event.bytes.size() != 3 || (event.bytes[0] & 0xF0) != 0xB0)
                    onlyEchoesLeft = false;
            ++blocksProcessed;
        }
    });

    auto automate = [&] (juce::uint32 seed)
    {
        juce::Random random ((juce::int64) seed);
        while (! stop.load())
            processor->getWejParameter (random.nextInt (numParameters)).setValueNotifyingHost (random.nextFloat());
    };
    std::thread automation1 (automate, 3u);
    std::thread automation2 (automate, 4u);

    std::thread message ([&]
    {
        juce::Random random (6);
        for (int round = 0; ! stop.load(); ++round)
        {
            processor->handleMidiMessage (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90));
            processor->setMidiLearnParameter (random.nextInt (numParameters + 1) - 1);
            processor->setMidiMapEntry (random.nextInt (numParameters), { random.nextInt (8), 0, 0, 127 });
            if (round % 50 == 0)
            {
                processor->loadMidiMap (userMap);
                processor->saveMidiMap (userMap);
                processor->setGlobalSetting (receiveMidiProgramSetting, round % 100 == 0 ? 1 : 0);
            }
            std::this_thread::yield();
        }
    });

    const double rates[] = { 48000.0, 44100.0, 96000.0 };
    for (int round = 0; round < 30; ++round)
    {
        prepareProcessor (*processor, rates[round % 3], 128);
        const int target = blocksProcessed.load() + 3;
        while (blocksProcessed.load() < target)
            std::this_thread::yield();
    }

    stop = true;
    for (auto* thread : { &audio, &automation1, &automation2, &message })
        thread->join();

    EXPECT_TRUE (onlyEchoesLeft.load());
    EXPECT_TRUE (processor->loadMidiMap (userMap));
}

// A host thread saves and restores the state and selects and names programs while the
// audio thread plays and another thread automates, as hosts do during a project save,
// an undo or a preset browse.
TEST_F (ProcessorTest, StateAndProgramCallsFromAHostThreadWhileAudioAndAutomationRun)
{
    prepare (48000.0, 128);

    std::atomic<bool> stop { false };
    AudioThread audio (*processor, 128);

    std::thread automation ([&]
    {
        juce::Random random (7);
        while (! stop.load())
            processor->getWejParameter (random.nextInt (numParameters)).setValueNotifyingHost (random.nextFloat());
    });

    std::thread host ([&]
    {
        juce::Random random (8);
        const int numPrograms = processor->getNumPrograms();
        for (int round = 0; round < 100; ++round)
        {
            juce::MemoryBlock state;
            processor->getStateInformation (state);
            processor->setStateInformation (state.getData(), (int) state.getSize());
            processor->setCurrentProgram (random.nextInt (numPrograms));
            (void) processor->getProgramName (processor->getCurrentProgram());
            (void) processor->getCurrentProgram();
        }
    });

    host.join();
    audio.waitForBlocks (2);
    stop = true;
    audio.stopAndJoin();
    automation.join();

    EXPECT_TRUE (audio.soundWasFinite.load());
}

// Instances built and deleted in a row without ever playing (a VST3 host's compatibility
// query), deleted without releaseResources, and built on several threads at once, as a
// host that loads a project in parallel does. They share the data folder and its files.
TEST (ProcessorInstances, BuiltAndDeletedInARowAndOnSeveralThreadsAtOnce)
{
    const TemporaryHome home;

    for (int round = 0; round < 6; ++round)
    {
        LorvaneqAudioProcessor processor;
        if (round % 2 == 1)
        {
            prepareProcessor (processor, 96000.0, 64);
            juce::AudioBuffer<float> block (2, 64);
            fillWithNoise (block, (juce::uint32) round);
            juce::MidiBuffer midi;
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (block, midi);
        }
    }

    std::vector<std::thread> hosts;
    for (int thread = 0; thread < 4; ++thread)
        hosts.emplace_back ([thread]
        {
            for (int round = 0; round < 3; ++round)
            {
                auto processor = std::make_unique<LorvaneqAudioProcessor>();
                prepareProcessor (*processor, thread % 2 == 0 ? 44100.0 : 48000.0, 256);
                juce::AudioBuffer<float> block (2, 256);
                fillWithNoise (block, (juce::uint32) (thread * 10 + round));
                juce::MidiBuffer midi;
                {
                    const juce::ScopedLock lock (processor->getCallbackLock());
                    processor->processBlock (block, midi);
                }
                EXPECT_LE (peakOf (block), 1.0f);
            }
        });

    for (auto& thread : hosts)
        thread.join();
}
