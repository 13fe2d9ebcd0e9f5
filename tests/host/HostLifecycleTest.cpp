// Lifecycles and threads as hosts use them: many instances created and deleted in a row,
// some never processing (as a VST3 host's compatibility query does), some deleted
// without releaseResources, several alive at once; and an instance whose parameters a
// background thread automates while its audio thread runs and the message thread saves
// and restores its state and selects programs.

#include "HostSupport.h"

#include <atomic>
#include <thread>
#include <vector>

class HostedLifecycleTest : public ::testing::TestWithParam<ModuleCase>
{
protected:
    void SetUp() override
    {
        module = std::make_unique<HostedModule> (GetParam());
        ASSERT_TRUE (module->wasFound());
    }

    static OutputCheck renderNoise (juce::AudioPluginInstance& instance, int numSamples, int blockSize)
    {
        juce::Random random (numSamples);
        return renderHosted (instance, numSamples, [blockSize] { return blockSize; },
                             [&] (int, int) { return random.nextFloat() - 0.5f; });
    }

    std::unique_ptr<HostedModule> module;
};

TEST_P (HostedLifecycleTest, ManyInstancesInARowWithAndWithoutAudio)
{
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        auto instance = module->createInstance();
        ASSERT_NE (instance, nullptr);

        switch (round % 4)
        {
            case 0:   // built and deleted, nothing else
                break;
            case 1:   // queried as a host's scanner does, never prepared
                EXPECT_EQ (instance->getName(), "Lorvane-Q");
                EXPECT_GE (instance->getParameters().size(), 20);
                (void) instance->getNumPrograms();
                break;
            case 2:   // played, then deleted without releaseResources
            {
                prepareHosted (*instance, 48000.0, 256);
                const auto check = renderNoise (*instance, 4096, 256);
                EXPECT_TRUE (check.allGood()) << check;
                break;
            }
            default:  // played, released, prepared again at another rate, released
            {
                prepareHosted (*instance, 96000.0, 128);
                EXPECT_TRUE (renderNoise (*instance, 2048, 128).allGood());
                instance->releaseResources();
                prepareHosted (*instance, 44100.0, 64);
                EXPECT_TRUE (renderNoise (*instance, 2048, 64).allGood());
                instance->releaseResources();
                break;
            }
        }
    }
}

TEST_P (HostedLifecycleTest, SeveralInstancesAliveAtOnceEachKeepItsOwnSound)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    for (int i = 0; i < 6; ++i)
    {
        instances.push_back (module->createInstance());
        ASSERT_NE (instances.back(), nullptr);
        prepareHosted (*instances.back(), 44100.0, 256);
    }

    // The same input through instances with the same settings gives the same output,
    // however the blocks of the others interleave with theirs: nothing is shared.
    instances[1]->getParameters()[8]->setValue (1.0f);   // one instance sounds different
    std::vector<juce::AudioBuffer<float>> outputs (instances.size(), juce::AudioBuffer<float> (2, 256));

    for (int block = 0; block < 40; ++block)
        for (size_t i = 0; i < instances.size(); ++i)
        {
            auto& buffer = outputs[i];
            juce::Random random (block);
            for (int channel = 0; channel < 2; ++channel)
                for (int s = 0; s < 256; ++s)
                    buffer.setSample (channel, s, random.nextFloat() - 0.5f);
            juce::MidiBuffer midi;
            instances[i]->processBlock (buffer, midi);
        }

    for (size_t i = 2; i < instances.size(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            for (int s = 0; s < 256; ++s)
                ASSERT_EQ (outputs[i].getSample (channel, s), outputs[0].getSample (channel, s)) << "instance " << i;

    float difference = 0.0f;
    for (int s = 0; s < 256; ++s)
        difference = juce::jmax (difference, std::abs (outputs[1].getSample (0, s) - outputs[0].getSample (0, s)));
    EXPECT_GT (difference, 0.0f);
}

TEST_P (HostedLifecycleTest, AutomationStateAndProgramCallsWhileAudioRuns)
{
    auto instance = module->createInstance();
    ASSERT_NE (instance, nullptr);
    prepareHosted (*instance, 48000.0, 128);

    HostAudioThread audio (*instance, 128, 1);
    std::atomic<bool> stop { false };

    std::thread automation ([&]
    {
        juce::Random random (2);
        const auto& parameters = instance->getParameters();
        while (! stop.load())
        {
            parameters[random.nextInt (20)]->setValue (random.nextFloat());
            std::this_thread::yield();
        }
    });

    // The message thread: state saved and given back, programs selected and named.
    juce::Random random (3);
    const int numPrograms = juce::jmax (1, instance->getNumPrograms());
    for (int round = 0; round < 200; ++round)
    {
        juce::MemoryBlock state;
        instance->getStateInformation (state);
        instance->setStateInformation (state.getData(), (int) state.getSize());
        instance->setCurrentProgram (random.nextInt (numPrograms));
        (void) instance->getProgramName (instance->getCurrentProgram());
        (void) instance->getParameters()[random.nextInt (20)]->getCurrentValueAsText();
    }

    // Let the audio thread run a few blocks more after the last call.
    audio.waitForBlocks (4);

    stop = true;
    audio.stopAndJoin();
    automation.join();
    EXPECT_TRUE (audio.soundWasGood.load());
    EXPECT_GT (audio.blocks(), 4);
}

INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedLifecycleTest, ::testing::Values (vst3Module, vst2Module));
