/*
 * Tests for ReverbEngine, which pairs a spring and a digital reverb engine under one parameter
 * set, and for softClip. The routing test sends 20,000 noise frames through a ReverbEngine and
 * through separately built SpringReverbEngine and DigitalReverbEngine instances, and requires
 * every frame to match bit for bit. Because of that, the reference must repeat the engine's exact
 * order of operations. Indices 0 to 8 go to the spring engine, 9 to 17 to the digital engine, 18
 * sets the dry level and 19 the routing. The other tests cover invalid input, metering, reset, the
 * knob texts and clipping.
 */
#include "ReverbEngine.h"
#include "SoftClip.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace lorvaneq;

namespace
{
struct Frame { float left, right; };

// Seeded stereo noise in [-0.5, 0.5), so every run and every engine compared in a test sees the
// same input.
std::vector<Frame> noise (int frames, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> sample (-0.5f, 0.5f);
    std::vector<Frame> out ((size_t) frames);
    for (auto& f : out)
        f = { sample (random), sample (random) };
    return out;
}

// Non-default values for the eighteen engine parameters, so every mapping is exercised.
constexpr std::array<int, 18> engineValues { 90, 20, 120, 30, 100, 10, 77, 127, 127,
                                             40, 60, 110, 15, 5, 127, 90, 33, 127 };

// Applies the same values straight through each engine's setters with b = value / 127.
void applyDirectly (SpringReverbEngine& spring, DigitalReverbEngine& digital)
{
    // Maps a 0 to 127 value onto 0 to 1, the way setParameter is expected to: 127 gives 1.0 and 64
    // gives about 0.504.
    auto b = [] (int i) { return (float) engineValues[(size_t) i] / 127.0f; };
    spring.setLowPass (b (0));   spring.setHighPass (b (1)); spring.setDecay (b (2));
    spring.setDamping (b (3));   spring.setTension (b (4));  spring.setTimbre (b (5));
    spring.setDispersion (b (6)); spring.setWidth (b (7));   spring.setLevel (b (8));
    digital.setLowPass (b (9));  digital.setHighPass (b (10)); digital.setDecay (b (11));
    digital.setDamping (b (12)); digital.setPreDelay (b (13)); digital.setEarlyLevel (b (14));
    digital.setDiffusion (b (15)); digital.setRoomSize (b (16)); digital.setLevel (b (17));
}

// Compares bit patterns rather than using ==, so 0.0 and -0.0 count as different, and the check
// demands identical arithmetic rather than near results.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }
}

class ReverbEngineRouting : public ::testing::TestWithParam<std::tuple<float, int>> {};

TEST_P (ReverbEngineRouting, EqualsTheDocumentedCombinationOfIndependentEngines)
{
    // Runs once for each of the 2 × 3 rate and routing combinations from the instantiation below.
    const auto [rate, routing] = GetParam();
    ReverbEngine pair (rate);
    for (int i = 0; i < 18; ++i)
        pair.setParameter (i, engineValues[(size_t) i]);
    // A dry level of 100 is mirrored by dryLevel = 100 / 127 in the reference path.
    pair.setParameter (18, 100);
    pair.setParameter (19, routing);

    SpringReverbEngine spring (rate);
    DigitalReverbEngine digital (rate);
    applyDirectly (spring, digital);
    const float dryLevel = 100.0f / 127.0f;
    float dryGain = 0.0f;

    const auto input = noise (20000, 7u);
    for (size_t n = 0; n < input.size(); ++n)
    {
        const auto in = input[n];
        float left = in.left, right = in.right;
        pair.processFrame (left, right);

        float l = in.left, r = in.right;
        // Routing 0 runs spring then digital in series, routing 2 runs digital then spring, and
        // any other value runs both on copies of the input and sums them. The sum is written as
        // digital plus spring, because float addition order must match for bit equality.
        if (routing == 0)
        {
            spring.process (l, r);
            digital.process (l, r);
        }
        else if (routing == 2)
        {
            digital.process (l, r);
            spring.process (l, r);
        }
        else
        {
            float sL = in.left, sR = in.right, dL = in.left, dR = in.right;
            spring.process (sL, sR);
            digital.process (dL, dR);
            l = dL + sL;
            r = dR + sR;
        }
        // Repeats the engine's per-frame dry gain smoother: a 1e-6 bias, decay by 0.99, and a step
        // of about 0.01 toward the dry level. With a dry level of 0, the fixed point is 0.99e-6 /
        // 0.01 = 0.000099.
        dryGain = (dryGain + 1e-6f) * 0.99f + 0.0099999905f * dryLevel;
        // Dry is added after the wet sum, in this order, to stay bit-exact.
        l = dryGain * in.left + l;
        r = dryGain * in.right + r;

        // ASSERT stops at the first mismatching frame, so the message names where the paths
        // diverge.
        ASSERT_TRUE (sameBits (left, l) && sameBits (right, r))
            << "frame " << n << ": " << left << " vs " << l << ", " << right << " vs " << r;
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndRoutings, ReverbEngineRouting,
                          ::testing::Combine (::testing::Values (44100.0f, 48000.0f),
                                              ::testing::Values (0, 1, 2)));

// Both engines keep their defaults except routing, so any difference comes only from the series
// order. Summed over 4000 noisy frames, it must exceed 1.
TEST (ReverbEngine, SeriesRoutingsSoundDifferent)
{
    ReverbEngine first (44100.0f), second (44100.0f);
    first.setParameter (19, 0);
    second.setParameter (19, 2);
    double difference = 0.0;
    for (const auto& in : noise (4000, 3u))
    {
        float l1 = in.left, r1 = in.right, l2 = in.left, r2 = in.right;
        first.processFrame (l1, r1);
        second.processFrame (l2, r2);
        difference += std::fabs (l1 - l2) + std::fabs (r1 - r2);
    }
    EXPECT_GT (difference, 1.0);
}

TEST (ReverbEngine, DryGainSettlesNearButNotAtTheDryLevel)
{
    struct Case { int value; float settled; };
    // The settled values sit just above the dry level, from the bias term. At 127, float rounding
    // near 1.0 stops the smoother a little short of its exact fixed point.
    for (auto c : { Case { 0, 0.000099f }, Case { 127, 1.0000856f } })
    {
        ReverbEngine pair (44100.0f);
        pair.setParameter (18, c.value);
        float l = 0.0f, r = 0.0f;
        // Zero input keeps the reverb out of it. After 5000 frames the 0.99 decay has long since
        // died out.
        for (int i = 0; i < 5000; ++i)
        {
            l = 0.0f; r = 0.0f;
            pair.processFrame (l, r);
        }
        EXPECT_NEAR (pair.dryGain.value, c.settled, 1e-6f) << c.value;
    }
}

TEST (ReverbEngine, IgnoresOutOfRangeIndexAndRouting)
{
    ReverbEngine pair (44100.0f);
    pair.setParameter (19, 2);
    // Routing values outside 0 to 2 are ignored, so routing stays at the last valid value, 2.
    for (int bad : { 3, -1, 127 })
        pair.setParameter (19, bad);
    EXPECT_EQ (pair.routing, 2);

    // Index 20 and negative indices change nothing that sounds.
    ReverbEngine touched (44100.0f), untouched (44100.0f);
    touched.setParameter (20, 0);
    touched.setParameter (-1, 0);
    touched.setParameter (1000, 127);
    // Out-of-range indices must leave the output bit-identical to an engine that was never
    // touched.
    for (const auto& in : noise (3000, 11u))
    {
        float l1 = in.left, r1 = in.right, l2 = in.left, r2 = in.right;
        touched.processFrame (l1, r1);
        untouched.processFrame (l2, r2);
        ASSERT_TRUE (sameBits (l1, l2) && sameBits (r1, r2));
    }
}

TEST (ReverbEngine, InputLevelFollowsTheSumOfBothChannels)
{
    ReverbEngine pair (44100.0f);
    // The channels cancel (2 + -2), so the input meter reads exactly 0 even though each channel is
    // loud.
    float l = 2.0f, r = -2.0f;
    pair.processFrame (l, r);
    float spring, digital, input;
    pair.getMeterLevels (spring, digital, input);
    EXPECT_EQ (input, 0.0f);

    l = 0.5f; r = 0.25f;
    pair.processFrame (l, r);
    pair.getMeterLevels (spring, digital, input);
    // A single frame of 0.5 and 0.25 already reads 0.75, so the meter's first rise is immediate.
    EXPECT_EQ (input, 0.75f);
}

TEST (ReverbEngine, ResetSilencesTheEnginesAndKeepsThePairsOwnState)
{
    ReverbEngine pair (48000.0f);
    pair.setParameter (19, 2);
    pair.setParameter (18, 64);
    for (const auto& in : noise (10000, 5u))
    {
        float l = in.left, r = in.right;
        pair.processFrame (l, r);
    }
    // Snapshots of the pair's own smoother and envelope, to show reset does not touch them.
    const float dryGain = pair.dryGain.value;
    const float envelope = pair.inputEnvelope.envelope;
    pair.reset();
    EXPECT_EQ (pair.dryGain.value, dryGain);
    EXPECT_EQ (pair.inputEnvelope.envelope, envelope);
    EXPECT_EQ (pair.routing, 2);
    EXPECT_EQ (pair.dryLevel, 64.0f / 127.0f);

    // Only the loop low-pass and branch damping states survive a reset, and they die away:
    // the output is a small fraction of what an un-reset twin still rings with.
    ReverbEngine twin (48000.0f);
    twin.setParameter (19, 2);
    twin.setParameter (18, 64);
    for (const auto& in : noise (10000, 5u))
    {
        float l = in.left, r = in.right;
        twin.processFrame (l, r);
    }
    // One second at 48 kHz of silent input. The reset engine's energy must be under 1% of its
    // un-reset twin's.
    double resetEnergy = 0.0, twinEnergy = 0.0;
    for (int i = 0; i < 48000; ++i)
    {
        float l = 0.0f, r = 0.0f, tl = 0.0f, tr = 0.0f;
        pair.processFrame (l, r);
        twin.processFrame (tl, tr);
        resetEnergy += (double) l * l + (double) r * r;
        twinEnergy += (double) tl * tl + (double) tr * tr;
    }
    EXPECT_LT (resetEnergy, twinEnergy * 0.01);
}

TEST (ReverbEngine, EveryParameterChangesTheSound)
{
    // Defaults for all twenty indices. The routing default is 1, the parallel sum.
    constexpr int defaults[20] = { 64, 64, 64, 64, 64, 64, 64, 0, 32, 100, 20, 64, 64, 64, 64, 64, 64, 32, 127, 1 };
    const auto input = noise (24000, 9u);

    auto render = [&] (int changedIndex, int changedValue)
    {
        ReverbEngine pair (44100.0f);
        for (int i = 0; i < 20; ++i)
            pair.setParameter (i, i == changedIndex ? changedValue : defaults[i]);
        std::vector<float> out;
        for (const auto& in : input)
        {
            float l = in.left, r = in.right;
            pair.processFrame (l, r);
            out.push_back (l);
            out.push_back (r);
        }
        return out;
    };

    // Index -1 matches no parameter, so this render uses only the defaults.
    const auto reference = render (-1, 0);
    for (int index = 0; index < 20; ++index)
    {
        // Each value moves far from its default. A default above 63 drops to 5, otherwise it rises
        // to 120, so index 7 goes from 0 to 120 and index 18 from 127 to 5. Routing moves from 1
        // to 0.
        const int changed = index == 19 ? 0 : (defaults[index] > 63 ? 5 : 120);
        const auto out = render (index, changed);
        double difference = 0.0;
        for (size_t n = 0; n < out.size(); ++n)
            difference += std::fabs (out[n] - reference[n]);
        EXPECT_GT (difference, 1e-3) << "parameter " << index;
    }
}

TEST (ReverbEngine, KnobTexts)
{
    struct Case { int index; float value; const char* text; };
    const Case cases[] = {
        { 0, 64.0f / 127.0f, "50%" },   { 7, 0.0f, "0.00 ms" },       { 7, 1.0f, "50.00 ms" },
        { 9, 100.0f / 127.0f, "7874.02 Hz" }, { 10, 20.0f / 127.0f, "248.00 Hz" },
        { 13, 64.0f / 127.0f, "70.95 ms" }, { 13, 0.0f, "10.00 ms" }, { 13, 1.0f, "250.00 ms" },
        { 8, 32.0f / 127.0f, "25%" },   { 19, 0.5f, "50%" },          { 18, 1.0f, "100%" },
    };
    for (const auto& c : cases)
    {
        char text[128] = {};
        // The static formatter writes into a caller buffer of the given size. The cases cover
        // percentages, milliseconds and hertz.
        ReverbEngine::getParameterText (c.index, c.value, text, (int) sizeof (text));
        EXPECT_STREQ (text, c.text) << "parameter " << c.index;
    }
}

TEST (SoftClip, ReachesFullScaleExactlyAndNeverBeyond)
{
    EXPECT_EQ (softClip (3.0f), 1.0f);
    EXPECT_EQ (softClip (-3.0f), -1.0f);
    const float y = 0.5f * 0.667f;
    // At 0.5, y = 0.3335 and the result is 1.5y - 0.5y³ ≈ 0.50025 - 0.01855 = 0.4817. The expected
    // value uses the same multiplication order so the floats are equal.
    EXPECT_EQ (softClip (0.5f), y * 1.5f - ((y * 0.5f) * y) * y);
    EXPECT_NEAR (softClip (0.5f), 0.4817f, 1e-4f);
    // Sweeps -4 to 4 in steps of 0.001 to check the output never exceeds full scale on either
    // side.
    for (float s = -4.0f; s <= 4.0f; s += 0.001f)
        ASSERT_LE (std::fabs (softClip (s)), 1.0f) << s;
}
