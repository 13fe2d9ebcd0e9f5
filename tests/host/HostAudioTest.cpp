// Sound through the built modules at every host rate a host may run, in blocks of every
// size, including blocks larger than the host announced: every output sample finite,
// within full scale and no denormal, and the tail of an excited reverb, or of a spring
// kicked by a MIDI note, dying back to silence once the input stops.

#include "HostSupport.h"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    const double hostRates[] = { 8000.0, 22050.0, 32000.0, 44100.0, 48000.0, 50000.0, 88200.0,
                                 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };

    // The block size a host announces in prepareToPlay; the patterns below go beyond it.
    constexpr int announcedBlockSize = 512;
    constexpr int randomBlockLimit = 6000;

    // A pattern of block sizes: a fixed size, or (0) a random mix from 1 to past the
    // announced size.
    const int blockPatterns[] = { 1, 2, 17, 64, 512, 4096, 0 };

    std::function<int()> blockSizes (int pattern, juce::Random& random)
    {
        if (pattern > 0)
            return [pattern] { return pattern; };
        return [&random] { return 1 + random.nextInt (randomBlockLimit); };
    }

    // Noise at half scale with a full-scale square burst at the start of every second
    // block of 2,048 samples: loud enough to push the engines and the soft clip.
    float excitingInput (juce::Random& random, int sampleIndex)
    {
        const float noise = random.nextFloat() - 0.5f;
        if ((sampleIndex / 2048) % 2 == 0 && sampleIndex % 2048 < 64)
            return (sampleIndex / 8) % 2 == 0 ? 1.0f : -1.0f;
        return noise;
    }

    struct Setting
    {
        const char* name;
        float value;   // every parameter's normalised value; negative keeps the defaults
    };

    // The defaults, every parameter at its bottom, and every parameter at its top (where
    // the spring tank sustains itself by design, so only finite and bounded count).
    const Setting settings[] = { { "defaults", -1.0f }, { "all bottom", 0.0f }, { "all top", 1.0f } };

    using RateCase = std::tuple<ModuleCase, double>;

    std::string rateCaseName (const ::testing::TestParamInfo<RateCase>& info)
    {
        return std::string (std::get<0> (info.param).formatName) + "_"
             + std::to_string ((int) std::get<1> (info.param)) + "Hz";
    }
}

class HostedAudioTest : public ::testing::TestWithParam<RateCase>
{
protected:
    void SetUp() override
    {
        module = std::make_unique<HostedModule> (std::get<0> (GetParam()));
        ASSERT_TRUE (module->wasFound());
        instance = module->createInstance (rate());
        ASSERT_NE (instance, nullptr);
        for (int i = 0; i < 20; ++i)
            defaults.push_back (instance->getParameters()[i]->getValue());
    }

    // VST2 cannot tell a host the defaults: they are the values a new instance shows.
    void restoreDefaults()
    {
        for (int i = 0; i < 20; ++i)
            instance->getParameters()[i]->setValue (defaults[(size_t) i]);
    }

    void TearDown() override
    {
        // Deleted without releaseResources, as some hosts do.
        instance.reset();
        module.reset();
    }

    double rate() const { return std::get<1> (GetParam()); }

    // The VST3 interface makes the announced size a hard limit (JUCE's VST3 client
    // copies each block into buffers of that size), so a VST3 host announces the largest
    // block it will send; a VST2 host may send more than it announced.
    int announcedSizeFor (int pattern) const
    {
        if (! isVst3 (std::get<0> (GetParam())))
            return announcedBlockSize;
        return juce::jmax (announcedBlockSize, pattern > 0 ? pattern : randomBlockLimit);
    }

    std::unique_ptr<HostedModule> module;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::vector<float> defaults;
};

TEST_P (HostedAudioTest, StaysFiniteBoundedAndFreeOfDenormalsInBlocksOfAnySize)
{
    constexpr int samplesPerRender = 8192;

    for (const auto& setting : settings)
        for (const int pattern : blockPatterns)
        {
            SCOPED_TRACE (std::string (setting.name) + ", blocks of "
                          + (pattern > 0 ? std::to_string (pattern) : std::string ("random size")));

            prepareHosted (*instance, rate(), announcedSizeFor (pattern));
            if (setting.value >= 0.0f)
                setAllParameters (*instance, setting.value);
            else
                restoreDefaults();

            juce::Random random (pattern + 7);
            const auto check = renderHosted (*instance, samplesPerRender, blockSizes (pattern, random),
                                             [&] (int, int i) { return excitingInput (random, i); });
            EXPECT_TRUE (check.allGood()) << check;
        }
}

TEST_P (HostedAudioTest, ExcitedTailDiesBackToSilenceAfterTheInputStops)
{
    // The defaults, and both engines' decay at 0.85: the spring tank just below the
    // decay at which it feeds itself back. Silence is below -120 dBFS: the spring's
    // resonant filters carry a constant 1e-8 that keeps their states off denormals, so
    // the output settles near 5e-9, never at exactly 0.
    struct TailSetting { const char* name; std::vector<std::pair<int, float>> values; };
    const TailSetting tailSettings[] = {
        { "defaults", {} },
        { "long decay", { { 2, 0.85f }, { 11, 0.85f } } },
    };

    // Seconds of the engines' own time: below 44,100 Hz every host sample is a frame.
    const double framesPerSecond = juce::jmax (rate(), 44100.0);
    const int excitation = (int) (0.25 * framesPerSecond);
    const int tail = (int) (20.0 * framesPerSecond);
    const int lastStretch = (int) (0.5 * framesPerSecond);

    for (const auto& setting : tailSettings)
    {
        SCOPED_TRACE (setting.name);
        prepareHosted (*instance, rate(), announcedBlockSize);
        restoreDefaults();
        for (const auto& [index, value] : setting.values)
            instance->getParameters()[index]->setValue (value);

        juce::Random random (3);
        const auto fixedBlocks = [] { return announcedBlockSize; };
        const auto excited = renderHosted (*instance, excitation, fixedBlocks,
                                           [&] (int, int i) { return excitingInput (random, i); });
        EXPECT_TRUE (excited.allGood()) << excited;
        ASSERT_GT (excited.peak, 0.1f);

        const auto silence = [] (int, int) { return 0.0f; };
        const auto ringing = renderHosted (*instance, tail - lastStretch, fixedBlocks, silence);
        EXPECT_TRUE (ringing.allGood()) << ringing;

        const auto end = renderHosted (*instance, lastStretch, fixedBlocks, silence);
        EXPECT_TRUE (end.allGood()) << end;
        EXPECT_LT (end.peak, 1.0e-6f) << "still ringing after " << tail << " samples";
    }
}

TEST_P (HostedAudioTest, KickedSpringRingsAndDiesBackToSilence)
{
    prepareHosted (*instance, rate(), announcedBlockSize);

    // A hard note-on, on the tenth channel, in the first block of silence: the tap on
    // the tank. Then silence.
    const double framesPerSecond = juce::jmax (rate(), 44100.0);
    const auto fixedBlocks = [] { return announcedBlockSize; };
    const auto silence = [] (int, int) { return 0.0f; };
    const auto kick = [] (juce::MidiBuffer& midi, int blockStart, int)
    {
        if (blockStart == 0)
            midi.addEvent (juce::MidiMessage::noteOn (10, 64, (juce::uint8) 127), 3);
    };

    const auto struck = renderHosted (*instance, (int) (0.5 * framesPerSecond), fixedBlocks, silence, kick);
    EXPECT_TRUE (struck.allGood()) << struck;
    EXPECT_GT (struck.peak, 1.0e-3f) << "the kick is not heard";

    const auto ringing = renderHosted (*instance, (int) (19.5 * framesPerSecond), fixedBlocks, silence);
    EXPECT_TRUE (ringing.allGood()) << ringing;
    const auto end = renderHosted (*instance, (int) (0.5 * framesPerSecond), fixedBlocks, silence);
    EXPECT_LT (end.peak, 1.0e-6f) << "still ringing 20 s after the kick";
}

INSTANTIATE_TEST_SUITE_P (EveryRate, HostedAudioTest,
                          ::testing::Combine (::testing::Values (vst3Module, vst2Module), ::testing::ValuesIn (hostRates)),
                          rateCaseName);
