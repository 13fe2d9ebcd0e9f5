/*
 * Checks the processor as a host sees it: its name, buses and accepted layouts, how a host rate
 * maps to an internal rate and a hold count, the sample-and-hold between computed samples,
 * clearing on release, the soft clip, silence while the engines are busy, and which files
 * destruction writes. Tests that need private state read or set it through ProcessorTestAccess.
 * Tests that compare two runs swap the fixture's processor with a twin from makePreparedTwin, so
 * that the same helpers drive both runs.
 */
#include "TestSupport.h"

#include <cmath>

namespace
{
    using BusesLayout = juce::AudioProcessor::BusesLayout;

    // Builds a layout of exactly one input bus and one output bus, the only shape these tests ask
    // about.
    BusesLayout layoutOf (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
    {
        BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        return layout;
    }

    struct HostRateCase
    {
        double hostRate;
        float internalRate;
        // Extra copies of each computed sample. For rates from 32,000 Hz up it is the host rate
        // over the internal rate, rounded down, minus one: 176,400 / 44,100 = 4 gives 3, 100,000 /
        // 44,100 ≈ 2.27 gives 1, and 32,000 / 44,100 ≈ 0.73 gives −1.
        int holdCount;
        bool rebuilds;   // from the engines built at 44,100 Hz by the constructor
    };

    std::ostream& operator<< (std::ostream& stream, const HostRateCase& c) { return stream << c.hostRate << " Hz"; }
}

TEST_F (ProcessorTest, AnswersAsAStereoReverbEffectWithMidiAndAnEditor)
{
    EXPECT_EQ (processor->getName(), "Lorvane-Q");
    EXPECT_TRUE (processor->acceptsMidi());
    // The processor produces MIDI as well, because echoes of mapped controllers leave through the
    // block's MIDI buffer.
    EXPECT_TRUE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getParameters().size(), numParameters);

    ASSERT_EQ (processor->getBusCount (true), 1);
    ASSERT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "LorvaneQ IN");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "LorvaneQ OUT");
    EXPECT_EQ (processor->getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor->getBus (true, 0)->isEnabled());
    EXPECT_TRUE (processor->getBus (false, 0)->isEnabled());
}

TEST_F (ProcessorTest, AcceptsOnlyStereoOutWithTheSameSetIn)
{
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    const auto none = juce::AudioChannelSet::disabled();
    const auto surround = juce::AudioChannelSet::create5point1();

    // Only stereo in with stereo out is accepted; a disabled bus on either side and matching sets
    // that are not stereo are refused alike.
    const struct { juce::AudioChannelSet input, output; bool accepted; } cases[] = {
        { stereo,   stereo,   true },
        { mono,     stereo,   false },
        { none,     stereo,   false },
        { stereo,   mono,     false },
        { mono,     mono,     false },
        { surround, surround, false },
        { stereo,   none,     false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor->isBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " in, " << c.output.getDescription() << " out";
}

class HostRateTest : public ProcessorTest, public ::testing::WithParamInterface<HostRateCase> {};

// After a second of sound the engines ring on; new engines are silent.
TEST_P (HostRateTest, ChoosesTheInternalRateAndHoldCountAndRebuildsOnlyOnAChange)
{
    const auto c = GetParam();

    // A second of noise at the constructor's 44,100 Hz fills the engines first. The silence
    // afterwards then shows whether prepare kept them (a tail above 0.01) or built new ones (below
    // one millionth).
    processNoise (44100);
    prepare (c.hostRate);

    EXPECT_EQ (ProcessorTestAccess::internalSampleRate (*processor), c.internalRate);
    EXPECT_EQ (ProcessorTestAccess::holdCount (*processor), c.holdCount);

    const float tail = peakOf (processSilence (4096));
    if (c.rebuilds)
        EXPECT_LT (tail, 1.0e-6f);
    else
        EXPECT_GT (tail, 1.0e-2f);
}

// Rates of 48,000 Hz times 1, 2, 4 or 8 run at 48,000 Hz inside and so rebuild. Every other rate
// listed, 47,999 Hz among them, runs at 44,100 Hz and keeps the ringing engines.
INSTANTIATE_TEST_SUITE_P (HostRates, HostRateTest, ::testing::Values (
    HostRateCase { 44100.0,  44100.0f,  0, false },
    HostRateCase { 48000.0,  48000.0f,  0, true },
    HostRateCase { 88200.0,  44100.0f,  1, false },
    HostRateCase { 96000.0,  48000.0f,  1, true },
    HostRateCase { 176400.0, 44100.0f,  3, false },
    HostRateCase { 192000.0, 48000.0f,  3, true },
    HostRateCase { 352800.0, 44100.0f,  7, false },
    HostRateCase { 384000.0, 48000.0f,  7, true },
    HostRateCase { 32000.0,  44100.0f, -1, false },
    HostRateCase { 50000.0,  44100.0f,  0, false },
    HostRateCase { 100000.0, 44100.0f,  1, false },
    HostRateCase { 47999.0,  44100.0f,  0, false },
    // Rates no host should send still give a usable hold count.
    HostRateCase { 0.0,      44100.0f, -1, false },
    HostRateCase { -48000.0, 44100.0f, -1, false },
    HostRateCase { std::nan (""), 44100.0f, -1, false }));

TEST_F (ProcessorTest, At96kHzComputesEveryOtherSampleAndHoldsIt)
{
    // With a hold count of 1 at 96,000 Hz, each even sample is computed from its input and the odd
    // one after it repeats it. The odd input samples therefore never reach the output.
    prepare (96000.0);
    // The twin is prepared at the same rate, so the two runs differ only in their input.
    auto twin = makePreparedTwin (96000.0);

    // Two inputs that differ only in the second sample of each pair.
    juce::AudioBuffer<float> input (2, 4000), changed (2, 4000);
    fillWithNoise (input, 7);
    changed.makeCopyOf (input);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 1; i < 4000; i += 2)
            changed.setSample (channel, i, -changed.getSample (channel, i));

    // processInBlocks replaces each buffer with the processed sound, so from here on input and
    // changed hold outputs.
    processInBlocks (input, 333);   // odd block sizes: the hold carries across blocks
    // The second run goes through the twin, in the same odd-sized blocks.
    std::swap (processor, twin);
    processInBlocks (changed, 333);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 4000; i += 2)
        {
            // Within each pair both output samples match, and the even ones match across the two
            // runs although the odd inputs were negated, so the negated samples had no effect.
            ASSERT_EQ (input.getSample (channel, i), input.getSample (channel, i + 1)) << "sample " << i;
            ASSERT_EQ (input.getSample (channel, i), changed.getSample (channel, i)) << "sample " << i;
            ASSERT_EQ (changed.getSample (channel, i + 1), changed.getSample (channel, i)) << "sample " << i;
        }
    // Guards against an all-silent output, where every equality above would hold trivially.
    EXPECT_GT (peakOf (input), 0.0f);
}

TEST_F (ProcessorTest, LoweringTheHoldCountWithoutARebuildKeepsTheCounterGoing)
{
    prepare (352800.0);
    processNoise (5);   // five samples into a hold of eight
    ASSERT_EQ (ProcessorTestAccess::holdCounter (*processor), 5);

    prepare (88200.0);   // 44,100 Hz inside as before: no rebuild, the counter is kept
    EXPECT_EQ (ProcessorTestAccess::holdCounter (*processor), 5);
    // The hold count follows the new rate at once, so the kept counter of 5 is now above it.
    EXPECT_EQ (ProcessorTestAccess::holdCount (*processor), 1);

    // The next sample repeats the held pair and wraps the counter; the one after computes.
    juce::AudioBuffer<float> block (2, 2);
    fillWithNoise (block, 3);
    process (block);
    EXPECT_EQ (ProcessorTestAccess::holdCounter (*processor), 1);
}

// A clear silences the delay lines; only small filter states ring out after it.
TEST_F (ProcessorTest, ReleaseBeforeAnyPrepareClearsTheEnginesBuiltByTheConstructor)
{
    // Before any prepareToPlay the engines run at 44,100 Hz, every sample computed.
    processNoise (44100);
    // The twin is made before the release and gets the same second of noise after the swap, so it
    // gives the level an uncleared engine rings at.
    auto ringingTwin = makePreparedTwin (44100.0);

    processor->releaseResources();
    // After a release the engines are free for processing.
    EXPECT_FALSE (ProcessorTestAccess::enginesBusy (*processor).load());
    const auto cleared = processSilence (4096);

    std::swap (processor, ringingTwin);
    processNoise (44100);
    const auto ringing = processSilence (4096);

    EXPECT_GT (ringing.getRMSLevel (0, 0, 4096), 0.01f);
    // The cleared run must come under 2% of the ringing RMS rather than reach zero.
    EXPECT_LT (cleared.getRMSLevel (0, 0, 4096), 0.02f * ringing.getRMSLevel (0, 0, 4096));

    // The processor plays on after a release.
    std::swap (processor, ringingTwin);
    // A new prepare at the same rate is enough for sound to come out again.
    prepare (44100.0);
    EXPECT_GT (peakOf (processNoise (512)), 0.0f);
}

TEST_F (ProcessorTest, BlocksWithoutMidiLeaveTheMidiBufferEmpty)
{
    prepare (48000.0);
    juce::AudioBuffer<float> block (2, 256);
    fillWithNoise (block, 5);
    juce::MidiBuffer midi;
    // No controllers come in, so there is nothing to echo and the buffer must stay empty.
    process (block, midi);
    EXPECT_TRUE (midi.isEmpty());
}

TEST_F (ProcessorTest, OutputStaysWithinTheSoftClipAtAnyInputLevel)
{
    prepare (44100.0);
    juce::AudioBuffer<float> loud (2, 8192);
    fillWithNoise (loud, 11);
    // A gain of 400 drives the noise far past full scale, so only the soft clip keeps the output
    // inside ±1. processInBlocks writes the result back into loud.
    loud.applyGain (400.0f);
    processInBlocks (loud, 512);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < loud.getNumSamples(); ++i)
        {
            const float sample = loud.getSample (channel, i);
            ASSERT_TRUE (std::isfinite (sample));
            ASSERT_LE (std::abs (sample), 1.0f);
        }
}

TEST_F (ProcessorTest, HandsTheEnginesBackNothingButSilenceWhileBusy)
{
    prepare (44100.0);
    processNoise (4096);

    float left = 0.7f, right = -0.3f;
    // The engines have just heard noise, yet with the busy flag set by hand the frame must come
    // back silent. The flag is cleared straight after, so only this frame sees it.
    ProcessorTestAccess::enginesBusy (*processor) = true;
    ProcessorTestAccess::processStereoFrame (*processor, left, right);
    ProcessorTestAccess::enginesBusy (*processor) = false;

    EXPECT_EQ (left, 0.0f);
    EXPECT_EQ (right, 0.0f);
}

TEST_F (ProcessorTest, DestructionWritesTheSettingsAndTheMidiMapButNotTheBank)
{
    const auto folder = home.dataFolder();
    const auto bankFile = folder.getChildFile ("LorvaneQ_DefaultBank.QZRBank");
    ASSERT_TRUE (bankFile.existsAsFile()) << "the first start writes the factory bank";
    ASSERT_FALSE (folder.getChildFile ("Settings.xml").exists());
    ASSERT_FALSE (folder.getChildFile ("MidiMap.xml").exists());

    // An old modification time lets the check below tell a rewrite with the same bytes apart from
    // no write at all.
    const juce::Time longAgo (2001, 0, 1, 0, 0);
    ASSERT_TRUE (bankFile.setLastModificationTime (longAgo));
    juce::MemoryBlock bankBefore;
    ASSERT_TRUE (bankFile.loadFileAsData (bankBefore));

    processor->getWejParameter (0).setValueNotifyingHost (0.0f);   // the live values differ from the bank
    // Resetting the pointer runs the destructor, which must write the other two files and leave
    // the bank alone.
    processor.reset();

    EXPECT_TRUE (folder.getChildFile ("Settings.xml").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("MidiMap.xml").existsAsFile());
    juce::MemoryBlock bankAfter;
    ASSERT_TRUE (bankFile.loadFileAsData (bankAfter));
    EXPECT_EQ (bankAfter, bankBefore);
    EXPECT_EQ (bankFile.getLastModificationTime(), longAgo);
}
