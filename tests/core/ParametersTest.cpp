/*
 * Tests the processor's twenty hosted parameters: their properties from the parameter table, their
 * host and knob texts, and lookup by id. It also tests the path of a set value. setValue stores
 * the normalised float as given and turns it into a truncated integer. That integer is handed on
 * through a pending bitmask and value array, unless it is out of range. The audio thread applies
 * pending values at the start of the next block, also after a rebuild or a busy spell of the
 * engines.
 */
#include "TestSupport.h"

#include <cmath>
#include <limits>

namespace
{
    // The integer value waiting for the audio thread, or -1 when none is pending.
    int pendingValue (LorvaneqAudioProcessor& processor, int index)
    {
        // Bit i of the mask marks parameter i as pending; with twenty parameters, every index fits
        // in the 32-bit mask.
        if ((ProcessorTestAccess::pendingParameterMask (processor).load() & (1u << index)) == 0)
            return -1;
        return ProcessorTestAccess::pendingParameterValue (processor, index);
    }
}

TEST_F (ProcessorTest, ShowsTheTwentyParametersOfTheTableAtTheirDefaults)
{
    const auto& hosted = processor->getParameters();
    ASSERT_EQ (hosted.size(), numParameters);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = parameterDefinitions[i];
        auto* p = hosted[i];
        SCOPED_TRACE (row.id);

        EXPECT_EQ (p, &processor->getWejParameter (i));
        EXPECT_EQ (p->getParameterIndex(), i);
        // A maximum length of 4 still gives the full name.
        EXPECT_EQ (p->getName (4), juce::String (row.name)) << "the length limit is not applied";
        EXPECT_EQ (p->getLabel(), "");
        // The default is normalised as defaultValue / maxValue. Spr_LoP gives 64 / 127, and
        // Routing, with maxValue 2, gives 1 / 2 = 0.5.
        EXPECT_EQ (p->getDefaultValue(), (float) row.defaultValue / (float) row.maxValue);
        EXPECT_EQ (p->getValue(), p->getDefaultValue());
        EXPECT_EQ (processor->getParameter (i), p->getValue());
        EXPECT_TRUE (p->isMetaParameter());
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isDiscrete());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ (processor->getWejParameter (i).getId(), juce::String (row.id));
    }

    EXPECT_EQ (parameter ("Spr_LoP").getValue(), 64.0f / 127.0f);
    EXPECT_EQ (parameter ("Routing").getValue(), 0.5f);
    EXPECT_EQ (parameter ("Routing").getMaxValue(), 2);
}

TEST_F (ProcessorTest, HostTextsAreNormalisedValuesBothWays)
{
    auto& routing = parameter ("Routing");
    // The host text is the normalised value with two decimals, and the parser takes the number as
    // a normalised value. So "64" gives 64.0, not 64 / 127.
    EXPECT_EQ (routing.getText (0.5f, 16), "0.50");
    EXPECT_EQ (routing.getValueForText ("0.5"), 0.5f);
    EXPECT_EQ (parameter ("Spr_LoP").getValueForText ("64"), 64.0f) << "no scaling from integer values";
}

TEST_F (ProcessorTest, FindsParametersByTheirExactId)
{
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (processor->findParameterIndex (parameterDefinitions[i].id), i);

    EXPECT_EQ (processor->findParameterIndex ("Routing"), 19);
    // Matching is case-sensitive and does not trim spaces.
    EXPECT_EQ (processor->findParameterIndex ("routing"), -1);
    EXPECT_EQ (processor->findParameterIndex (""), -1);
    EXPECT_EQ (processor->findParameterIndex ("Spr_LoP "), -1);
}

TEST_F (ProcessorTest, ValueTextsForTheKnobs)
{
    // Rows run in order and setValue persists. The rows without a value therefore come first for
    // each id, so they read the default texts before later rows move the knobs.
    const struct { const char* id; std::optional<float> value; const char* text; } cases[] = {
        { "Spr_LoP", std::nullopt, "50%" },
        { "Spr_StW", std::nullopt, "0.00 ms" },
        { "Dig_LSh", std::nullopt, "7874.02 Hz" },
        { "Dig_HSh", std::nullopt, "248.00 Hz" },
        { "Dig_PDl", std::nullopt, "70.95 ms" },
        { "Spr_Lvl", std::nullopt, "25%" },
        { "Routing", std::nullopt, "50%" },
        { "Dry_Inp", std::nullopt, "100%" },
        { "Dig_PDl", 0.0f, "10.00 ms" },
        { "Dig_PDl", 1.0f, "250.00 ms" },
        { "Spr_StW", 1.0f, "50.00 ms" },
        { "Dig_LSh", 1.0f, "10000.00 Hz" },
        { "Dig_HSh", 0.5f, "2500.00 Hz" },
        { "Dig_Dcy", 0.999f, "99%" },
        { "Routing", 1.0f, "100%" },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        if (c.value)
            p.setValue (*c.value);
        EXPECT_EQ (processor->getParameterValueText (processor->findParameterIndex (c.id)), c.text)
            << c.id << " at " << p.getValue();
    }
}

TEST_F (ProcessorTest, HandsTheTruncatedIntegerValueOnAndDropsValuesOutOfRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    // pending = the integer value handed on for the engines, -1 = nothing handed on.
    const struct { const char* id; float value; int pending; } cases[] = {
        { "Routing", 1.0f,     2 },
        { "Routing", 0.5f,     1 },
        { "Routing", 0.499f,   0 },
        { "Routing", 1.5f,     3 },    // the engines ignore a routing above 2
        { "Spr_LoP", 1.0f,     127 },
        { "Spr_LoP", 0.5f,     63 },
        { "Spr_LoP", -0.005f,  0 },    // truncated toward zero
        { "Spr_LoP", 1.5f,     -1 },   // 190
        { "Spr_LoP", -0.5f,    -1 },   // -63
        { "Spr_LoP", nan,      -1 },
        { "Spr_LoP", infinity, -1 },
        { "Spr_LoP", 1.0e20f,  -1 },
        { "Dry_Inp", -1.0e20f, -1 },
    };

    for (const auto& c : cases)
    {
        const int index = processor->findParameterIndex (c.id);
        // Clearing the mask ensures that a set bit can only come from this setValue.
        ProcessorTestAccess::pendingParameterMask (*processor) = 0;
        processor->getWejParameter (index).setValue (c.value);

        // Spr_LoP at 0.5 gives 0.5 × 127 = 63.5, which truncates to 63. At -0.005 it gives -0.635,
        // which truncates toward zero to 0 and is kept. At 1.5 it gives 190.5, which is dropped.
        EXPECT_EQ (pendingValue (*processor, index), c.pending) << c.id << " set to " << c.value;
        // NaN is skipped because it never compares equal, not even to itself.
        if (! std::isnan (c.value))
        {
            EXPECT_EQ (processor->getWejParameter (index).getValue(), c.value) << "the value is stored unclamped";
        }
    }
}

TEST_F (ProcessorTest, AChangeBeforeABlockIsInForceForThatBlock)
{
    prepare (44100.0);
    // The twin is prepared the same way. After the swap, the same processNoise call runs through
    // it, so the outputs differ only by the parameter change.
    auto reference = makePreparedTwin (44100.0);

    parameter ("Dry_Inp").setValueNotifyingHost (0.0f);
    const auto changed = processNoise (512);
    std::swap (processor, reference);
    const auto unchanged = processNoise (512);

    // The dry signal fades towards its new level from the first frame on.
    EXPECT_NE (changed.getSample (0, 0), unchanged.getSample (0, 0));
    // Over the second half of the block, the changed output must have less than half the RMS of
    // the unchanged one, so the fade goes well past the first frames.
    EXPECT_LT (changed.getRMSLevel (0, 256, 256), 0.5f * unchanged.getRMSLevel (0, 256, 256));
}

TEST_F (ProcessorTest, OutOfRangeValuesDoNotChangeTheSound)
{
    prepare (44100.0);
    auto reference = makePreparedTwin (44100.0);

    // 1.5 × 127 and -0.5 × 127 both fall out of range, so neither value is handed on and the
    // output must match sample for sample.
    parameter ("Dry_Inp").setValue (1.5f);
    parameter ("Spr_Lvl").setValue (-0.5f);
    const auto withBadValues = processNoise (2048);
    std::swap (processor, reference);
    const auto untouched = processNoise (2048);

    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (withBadValues.getSample (0, i), untouched.getSample (0, i)) << "sample " << i;
}

// Values set before the first block, and while the engines are rebuilt, reach the new
// engines: the result equals setting them on the running processor.
TEST_F (ProcessorTest, ValuesSetBeforeARebuildReachTheNewEngines)
{
    parameter ("Dry_Inp").setValue (0.0f);
    parameter ("Spr_Lvl").setValue (1.0f);
    parameter ("Routing").setValue (0.0f);
    // prepare at a new rate rebuilds the engines, and the three pending values set above must
    // survive the rebuild.
    prepare (48000.0);   // rebuild
    const auto early = processNoise (4096);

    auto late = makePreparedTwin (48000.0);
    std::swap (processor, late);
    parameter ("Dry_Inp").setValue (0.0f);
    parameter ("Spr_Lvl").setValue (1.0f);
    parameter ("Routing").setValue (0.0f);
    const auto afterwards = processNoise (4096);

    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (early.getSample (1, i), afterwards.getSample (1, i)) << "sample " << i;
}

TEST_F (ProcessorTest, AValueSetWhileTheEnginesAreBusyIsAppliedOnceTheyAreBack)
{
    prepare (44100.0);
    // The busy flag keeps the value pending instead of applying it: Dry_Inp (index 18) waits at 0
    // until a block runs with the engines back.
    ProcessorTestAccess::enginesBusy (*processor) = true;
    parameter ("Dry_Inp").setValue (0.0f);
    ProcessorTestAccess::enginesBusy (*processor) = false;

    EXPECT_EQ (pendingValue (*processor, 18), 0);
    processNoise (64);
    EXPECT_EQ (pendingValue (*processor, 18), -1) << "applied by the block";
}
