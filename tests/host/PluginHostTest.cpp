// Loads the built VST3 and VST2 modules through JUCE's own plug-in hosting, as a host
// would, and checks what a host sees: identity, parameters, MIDI, and sound at the
// common rates and block sizes.

#include "HostSupport.h"

#include <cmath>

namespace
{
    // The names in the order the host lists the parameters; index 19, Effect Routing, is the one
    // whose normalised range differs below.
    const char* const parameterNames[] = {
        "Spring Low Pass", "Spring High Pass", "Spring Decay", "Spring Damping", "Spring Tension",
        "Spring Timbre", "Spring Dispersion", "Spring Stereo Width", "Spring Reverb Level",
        "Digital Low Shelf", "Digital High Shelf", "Digital Decay", "Digital Damping",
        "Digital Pre-Delay", "Digital Early Reflections", "Digital Diffusion", "Digital Room Size",
        "Digital Reverb Level", "Dry Input Level", "Effect Routing"
    };
    // Raw defaults, one for each name above: the first nineteen in 0 to 127, the routing in 0 to
    // 2.
    const int parameterDefaults[] = { 64, 64, 64, 64, 64, 64, 64, 0, 32, 100, 20, 64, 64, 64, 64, 64, 64, 32, 127, 1 };
}

// Each test gets its own module and instance; the description is kept so that a test can create a
// second instance from it.
class HostedPluginTest : public ::testing::TestWithParam<ModuleCase>
{
protected:
    void SetUp() override
    {
        module = std::make_unique<HostedModule> (GetParam());
        ASSERT_TRUE (module->wasFound()) << "module " << GetParam().path;
        description = module->description;
        instance = module->createInstance();
        ASSERT_NE (instance, nullptr);
    }

    void TearDown() override
    {
        // The instance goes first, then the module whose format created it.
        instance.reset();
        module.reset();
    }

    std::unique_ptr<HostedModule> module;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_P (HostedPluginTest, NamesItselfAndItsMaker)
{
    EXPECT_EQ (description.name, "Lorvane-Q");
    EXPECT_EQ (description.manufacturerName, "PalisanderAcoustic");
    EXPECT_EQ (description.version, GetParam().version);
    EXPECT_EQ (description.category, GetParam().category);
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_EQ (instance->getName(), "Lorvane-Q");
}

TEST_P (HostedPluginTest, TakesAndGivesMidi)
{
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
}

TEST_P (HostedPluginTest, ShowsTheTwentyParametersWithTheirDefaults)
{
    const auto& hosted = instance->getParameters();

    // VST2 shows exactly the twenty; VST3 adds the client's own (bypass, program, MIDI
    // controllers) after them.
    ASSERT_GE (hosted.size(), 20);
    // "VST" is the VST2 module, whose count is checked exactly; for VST3 only the first twenty are
    // checked.
    if (juce::String (GetParam().formatName) == "VST")
    {
        EXPECT_EQ (hosted.size(), 20);
    }

    for (int i = 0; i < 20; ++i)
    {
        // For example, Spring Reverb Level's 32 becomes 32 / 127 ≈ 0.252, while the routing's 1
        // becomes 1 / 2 = 0.5.
        const float expected = (float) parameterDefaults[i] / (i == 19 ? 2.0f : 127.0f);
        EXPECT_EQ (hosted[i]->getName (128), parameterNames[i]);
        EXPECT_NEAR (hosted[i]->getValue(), expected, 1.0e-6f) << parameterNames[i];
        // Default values are compared only for module cases marked as reporting them.
        if (GetParam().reportsDefaults)
        {
            EXPECT_NEAR (hosted[i]->getDefaultValue(), expected, 1.0e-6f) << parameterNames[i];
        }
    }
}

TEST_P (HostedPluginTest, ProcessesFiniteSoundAtCommonRatesAndBlockSizes)
{
    // Nine configurations; a block size of 1000 is not a power of two.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int blockSize : { 32, 512, 1000 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + juce::String (blockSize));
            // Releasing and preparing again makes each configuration start from its own
            // prepareToPlay.
            instance->releaseResources();
            instance->setRateAndBufferSizeDetails (rate, blockSize);
            instance->prepareToPlay (rate, blockSize);

            // A fixed seed gives every configuration and every run the same noise, in [-0.5, 0.5).
            juce::Random random (42);
            juce::AudioBuffer<float> buffer (2, blockSize);
            float peak = 0.0f;

            for (int block = 0; block < 20; ++block)
            {
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (channel, i, random.nextFloat() - 0.5f);

                // No MIDI goes in: a fresh empty buffer for each block.
                juce::MidiBuffer midi;
                instance->processBlock (buffer, midi);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                    {
                        const float sample = buffer.getSample (channel, i);
                        // The first non-finite sample ends the test, so one fault does not flood
                        // the output.
                        ASSERT_TRUE (std::isfinite (sample)) << "block " << block << " sample " << i;
                        peak = juce::jmax (peak, std::abs (sample));
                    }
            }

            // Above zero means the plug-in is not silent on noise; at most 1 means no gain beyond
            // full scale.
            EXPECT_GT (peak, 0.0f);
            EXPECT_LE (peak, 1.0f);
        }

    instance->releaseResources();
}

TEST_P (HostedPluginTest, StateComesBackInAFreshInstance)
{
    // A program, then every parameter moved by the host to a value of its own.
    instance->setCurrentProgram (9);
    // Values (3i + 1) / 127 run from 1/127 up to 55/127 for i = 18 and the routing goes to 0, so
    // each of the twenty differs from its default.
    auto& hosted = instance->getParameters();
    for (int i = 0; i < 20; ++i)
        hosted[i]->setValueNotifyingHost (i == 19 ? 0.0f : (float) (3 * i + 1) / 127.0f);

    juce::MemoryBlock saved;
    instance->getStateInformation (saved);

    juce::String error;
    // A second instance of the same module, from the description kept in SetUp, that has not seen
    // any of these changes.
    auto fresh = module->format->createInstanceFromDescription (description, 44100.0, 512, error);
    ASSERT_NE (fresh, nullptr) << error;
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (fresh->getParameters()[i]->getValue(), hosted[i]->getValue()) << parameterNames[i];

    EXPECT_EQ (fresh->getCurrentProgram(), 9);
    EXPECT_EQ (fresh->getProgramName (fresh->getCurrentProgram()), "Boingy Springs");

    // What the restored instance saves is what it was given, the program's name included.
    juce::MemoryBlock again;
    fresh->getStateInformation (again);
    // The two saved blocks must match byte for byte.
    EXPECT_EQ (again, saved);
}

// Every test above runs once with the VST3 module and once with the VST2 module.
INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedPluginTest, ::testing::Values (vst3Module, vst2Module));
