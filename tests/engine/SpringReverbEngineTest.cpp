/*
 * Tests for SpringReverbEngine, checked by reading its public state. That state is a tank of
 * sixteen delay units held as lanes of SpringGroup objects, with active lengths set by tension,
 * plus an exciter that kick starts, a chaotic noise generator, a comb line and a stereo width
 * line. The helpers turn a unit number into its group and lane and read a CircularBuffer slot by
 * slot. The tests then compare lengths, coefficients and envelopes against values worked out by
 * hand from the sample rate and 0 to 1 settings. Signal tests run impulses, noise or silence
 * through process and check echo timing, stability, what clear resets and the right channel's
 * delay.
 */
#include "SpringReverbEngine.h"

#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

using namespace lorvaneq;
using lorvaneq::testing::ScopedFlushToZero;
using lorvaneq::testing::SpringSettings;
using lorvaneq::testing::tableDefaults;
using lorvaneq::testing::TestNoise;

namespace
{

struct Frame
{
    float left, right;
};

// Unit i of the tank: lane i % 4 of group i / 4.
const SpringGroup& groupOf (const SpringReverbEngine& engine, int unit)
{
    // Unit 13, for example, gives group 3, and laneOf gives lane 1.
    return engine.groups[(size_t) (unit / SpringGroup::units)];
}

int laneOf (int unit) { return unit % SpringGroup::units; }

const CircularBuffer& loopOf (const SpringReverbEngine& engine, int unit)
{
    return groupOf (engine, unit).getLoop (laneOf (unit));
}

// Reads all getSize() slots, not just the active length, so leftovers beyond a shortened loop are
// seen too.
std::vector<float> samplesOf (const CircularBuffer& line)
{
    std::vector<float> samples;
    for (int i = 0; i < line.getSize(); ++i)
        samples.push_back (line.sampleAt (i));
    return samples;
}

bool isSilent (const CircularBuffer& line)
{
    const auto samples = samplesOf (line);
    // Requires exact zeros, so the anti-denormal bias or any remaining tail fails this.
    return std::all_of (samples.begin(), samples.end(), [] (float s) { return s == 0.0f; });
}

Frame processSilence (SpringReverbEngine& engine)
{
    // One frame of silent input. Returns the engine's output for that frame.
    Frame f { 0.0f, 0.0f };
    engine.process (f.left, f.right);
    return f;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TEST (SpringReverbEngine, UnitLengthsFollowTheRate)
{
    struct Case
    {
        float rate;
        std::array<int, 16> full, active;
    };
    // Full sizes scale with the rate, so unit 0 has 88 slots at 44.1 kHz and 88 × 48000 / 44100 ≈
    // 96 at 48 kHz. At construction the active length is half the size, 88 → 44 and 5997 → 2998.
    const Case cases[] = {
        { 44100.0f,
          { 88, 97, 114, 141, 1561, 1711, 1984, 2266, 3686, 3836, 4154, 4357, 5944, 5971, 5979, 5997 },
          { 44, 48, 57, 70, 780, 855, 992, 1133, 1843, 1918, 2077, 2178, 2972, 2985, 2989, 2998 } },
        { 48000.0f,
          { 96, 105, 124, 153, 1699, 1862, 2160, 2467, 4012, 4176, 4521, 4742, 6470, 6499, 6508, 6528 },
          { 48, 52, 62, 76, 849, 931, 1080, 1233, 2006, 2088, 2260, 2371, 3235, 3249, 3254, 3264 } },
    };
    for (const auto& c : cases)
    {
        SpringReverbEngine engine (c.rate);
        for (int i = 0; i < 16; ++i)
        {
            const auto& loop = loopOf (engine, i);
            EXPECT_EQ (loop.getSize(), c.full[(size_t) i]) << c.rate << " Hz, unit " << i;
            EXPECT_EQ (loop.getLength(), c.active[(size_t) i]) << c.rate << " Hz, unit " << i;
            EXPECT_EQ (loop.getIndex(), 0);
        }
    }
}

TEST (SpringReverbEngine, ConstructionSetsEveryParameterToItsMiddle)
{
    struct Case
    {
        float rate;
        int stereoLength, combLength;
    };
    // The stereo line is 0.05 s (44100 × 0.05 = 2205). The comb is 0.075 s rounded down (3307.5 →
    // 3307), with one extra slot in its buffer.
    for (auto c : { Case { 44100.0f, 2205, 3307 }, Case { 48000.0f, 2400, 3600 } })
    {
        SpringReverbEngine engine (c.rate);
        EXPECT_EQ (engine.stereoLine.getLength(), c.stereoLength);
        EXPECT_EQ (engine.stereoLine.getLine().getSize(), c.stereoLength);
        EXPECT_EQ (engine.comb.getLength(), c.combLength);
        EXPECT_EQ (engine.comb.getSize(), c.combLength + 1);
        EXPECT_EQ (engine.exciterFilter.coefficient, (engine.exciterFilter.samplePeriod * 250.0f) * 4.0f);
        EXPECT_EQ (engine.outputEnvelope.releaseCoefficient, LevelFollower::coefficientFor (c.rate, 500.0f));

        for (size_t i = 0; i < 16; ++i)
        {
            // At the middle setting the feedback is 0.5 × 0.08 + 0.9 = 0.94. The last group, units
            // 12 to 15, carries an extra factor of 0.94, so it gets 0.94² = 0.8836.
            EXPECT_FLOAT_EQ (groupOf (engine, (int) i).getFeedback (laneOf ((int) i)), i < 12 ? 0.94f : 0.8836f) << i;
            EXPECT_FLOAT_EQ (groupOf (engine, (int) i).getStateWeight (laneOf ((int) i)), 0.6f) << i;
        }
        EXPECT_EQ (engine.feedbackGain, 0.0f);
        EXPECT_EQ (engine.dispersionGain, 1.0f);
        // These follow the mappings tested below at b = 0.5. For timbre B, the coefficient is 0.66
        // and the resonance is 0.8 / 0.34 + 0.8 ≈ 3.1529.
        EXPECT_FLOAT_EQ (engine.timbreFilterA.resonance, 2.6604652f);
        EXPECT_FLOAT_EQ (engine.timbreFilterB.resonance, 3.1529412f);
        EXPECT_FLOAT_EQ (engine.inputFilter.resonance, 0.21764706f);
        EXPECT_FLOAT_EQ (engine.outputFilter.resonance, 0.26666665f);
        EXPECT_EQ (engine.level.target, 0.5f);
        // The level target is set to 0.5, but its smoothed value starts at 0 and ramps up during
        // processing.
        EXPECT_EQ (engine.level.value, 0.0f);

        // Left unset by the design; they start at 0 so a frame before the parameters reads no garbage.
        EXPECT_EQ (engine.width.target, 0.0f);
        EXPECT_EQ (engine.riseStep, 0.0f);
        EXPECT_EQ (engine.fallStep, 0.0f);
        const Frame f = processSilence (engine);
        EXPECT_TRUE (std::isfinite (f.left) && std::isfinite (f.right));
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters

TEST (SpringReverbEngine, ParametersMapOntoTheirCoefficients)
{
    SpringReverbEngine engine (44100.0f);
    // Checks both ends of every mapping. For example, the output filter coefficient runs from 0.25
    // to 0.55.
    for (float b : { 0.0f, 1.0f })
    {
        SpringSettings { b, b, b, b, b, b, b, b, b }.applyTo (engine);
        EXPECT_FLOAT_EQ (engine.outputFilter.coefficient, b * 0.3f + 0.25f);
        EXPECT_FLOAT_EQ (engine.outputFilter.resonance, 0.1f / (1.0f - (b * 0.3f + 0.25f)) + 0.1f);
        EXPECT_FLOAT_EQ (engine.inputFilter.coefficient, b * 0.1f + 0.1f);
        EXPECT_FLOAT_EQ (engine.timbreFilterA.coefficient, b * 0.4f + 0.37f);
        EXPECT_FLOAT_EQ (engine.timbreFilterB.coefficient, b * 0.4f + 0.46f);
        EXPECT_FLOAT_EQ (engine.timbreFilterB.resonance, 0.8f / (1.0f - (b * 0.4f + 0.46f)) + 0.8f);
        EXPECT_FLOAT_EQ (groupOf (engine, 7).getStateWeight (3), b * 0.2f + 0.5f);
        // The input weight always complements the state weight, so the two sum to 1.
        EXPECT_FLOAT_EQ (groupOf (engine, 7).getInputWeight (3), 1.0f - (b * 0.2f + 0.5f));
        EXPECT_FLOAT_EQ (groupOf (engine, 11).getFeedback (3), b * 0.08f + 0.9f);
        EXPECT_FLOAT_EQ (groupOf (engine, 12).getFeedback (0), (b * 0.08f + 0.9f) * 0.94f);
        EXPECT_EQ (engine.dispersionGain, 2.0f * b);
        EXPECT_FLOAT_EQ (engine.width.target, 0.99f * b);
        EXPECT_EQ (engine.level.target, b);
    }
}

TEST (SpringReverbEngine, DecayFeedsTheOutputBackOnlyAboveEightyFivePercent)
{
    struct Case
    {
        float b, feedbackGain;
    };
    // Feedback is zero up to 0.85. Above that, the cases fit (b − 0.85) × 0.1, so 0.9 gives 0.005
    // and 1.0 gives 0.015.
    for (auto c : { Case { 0.0f, 0.0f }, Case { 0.5f, 0.0f }, Case { 0.85f, 0.0f },
                    Case { 0.9f, 0.005f }, Case { 1.0f, 0.015f } })
    {
        SpringReverbEngine engine (44100.0f);
        engine.setDecay (c.b);
        EXPECT_NEAR (engine.feedbackGain, c.feedbackGain, 1e-6f) << "b = " << c.b;
    }
}

TEST (SpringReverbEngine, TensionSetsTheActiveLengthsWithoutMovingTheIndex)
{
    struct Case
    {
        float rate, b;
        int unit0, unit15;
    };
    // The cases fit floor(size × (0.9 − 0.8b)). At 44.1 kHz, b = 0 gives 5997 × 0.9 → 5397, and b
    // = 1 gives 5997 × 0.1 → 599 and 88 × 0.1 → 8.
    const Case cases[] = {
        { 44100.0f, 0.0f, 79, 5397 },
        { 44100.0f, 1.0f, 8, 599 },
        { 44100.0f, 0.5f, 44, 2998 },
        { 48000.0f, 0.0f, 86, 5875 },
        { 48000.0f, 1.0f, 9, 652 },
    };
    for (const auto& c : cases)
    {
        SpringReverbEngine engine (c.rate);
        engine.setTension (0.0f);
        // At the longest lengths, 5000 silent frames carry unit 15's index past 599, so the
        // shorter lengths that follow leave it beyond the new end.
        for (int i = 0; i < 5000; ++i)
            processSilence (engine);
        const int indexBefore = loopOf (engine, 15).getIndex();
        ASSERT_GT (indexBefore, 599);

        engine.setTension (c.b);
        EXPECT_EQ (loopOf (engine, 0).getLength(), c.unit0) << c.rate << " Hz, b = " << c.b;
        EXPECT_EQ (loopOf (engine, 15).getLength(), c.unit15) << c.rate << " Hz, b = " << c.b;
        EXPECT_EQ (loopOf (engine, 15).getIndex(), indexBefore);
        for (int i = 0; i < 16; ++i)
            EXPECT_LE (loopOf (engine, i).getLength(), loopOf (engine, i).getSize());

        // An index beyond the new length wraps to 0 at its next step.
        processSilence (engine);
        EXPECT_EQ (loopOf (engine, 15).getIndex(), indexBefore + 1 >= c.unit15 ? 0 : indexBefore + 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_LT (loopOf (engine, i).getIndex(), std::max (loopOf (engine, i).getLength(), 1));
    }
}

// ---------------------------------------------------------------------------------------------
// Exciter

// Runs frames until the exciter goes idle, checking each frame's envelope through a twin of
// the click filter fed with level squared. Returns the exciter levels of the frames it ran.
static std::vector<float> runKick (SpringReverbEngine& engine, int maxFrames)
{
    // The twin starts from the engine's own filter state and coefficient, so its high output must
    // track the engine's bit for bit if the envelope fed in is the same.
    ChamberlinFilter twin (engine.exciterRate);
    twin.coefficient = engine.exciterFilter.coefficient;
    twin.low = engine.exciterFilter.low;
    twin.band = engine.exciterFilter.band;

    std::vector<float> levels;
    // Always runs at least one frame, then stops as soon as the exciter stage returns to 0 or
    // maxFrames is reached.
    for (int i = 0; i < maxFrames && (i == 0 || engine.exciterStage != 0); ++i)
    {
        processSilence (engine);
        levels.push_back (engine.exciterLevel);
        // While the exciter is active its filter is fed level², and once idle it is fed 0.
        const float expectedEnvelope = engine.exciterStage != 0 ? engine.exciterLevel * engine.exciterLevel : 0.0f;
        twin.process (expectedEnvelope);
        if (twin.high != engine.exciterFilter.high)
        {
            ADD_FAILURE() << "envelope is not the level squared at frame " << i;
            break;
        }
    }
    return levels;
}

TEST (SpringReverbEngine, FullKickRisesInFiveFramesAndFallsForTwoHundredMilliseconds)
{
    SpringReverbEngine engine (44100.0f);
    engine.kick (1.0f);
    // A full kick at 44.1 kHz rises over (1.01 − 1) × 0.01 = 0.0001 s, or 4.41 frames, giving a
    // step of 1 / 4.41 ≈ 0.2268. The fall lasts 0.2 s, or 8820 frames.
    EXPECT_NEAR (engine.riseStep, 0.2268f, 1e-4f);
    EXPECT_EQ (engine.fallStep, 1.0f / 8820.0f);
    EXPECT_EQ (engine.peak, 1.0f);

    const std::vector<float> levels = runKick (engine, 20000);
    ASSERT_GE (levels.size(), 6u);
    // The first recorded level is 0, and each later frame adds one rise step.
    const float rising[] = { 0.0f, 0.227f, 0.454f, 0.680f, 0.907f };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR (levels[i], rising[i], 1e-3f) << "frame " << i + 1;

    // The sixth frame passes the peak (1.134) and already takes the first falling step.
    const float sixthRise = levels[4] + engine.riseStep;
    ASSERT_NEAR (sixthRise, 1.134f, 1e-3f);
    EXPECT_FLOAT_EQ (levels[5], sixthRise - engine.fallStep);
    // From there it takes 1.134 * 8820 frames, about 10,000, to reach 0: the last rising
    // step overshoots the peak, so the fall lasts a little longer than 8,820 * peak frames.
    const double fallingFrames = (double) levels.size() - 6.0;
    // 1.134 × 8820 ≈ 10,002 frames, allowed to be off by 3.
    EXPECT_NEAR (fallingFrames, 1.134 * 8820.0, 3.0);
    EXPECT_EQ (engine.exciterStage, 0);
    EXPECT_LE (engine.exciterLevel, 0.0f);
}

TEST (SpringReverbEngine, KickScalesWithVelocity)
{
    struct Case
    {
        float rate, g;
    };
    for (auto c : { Case { 44100.0f, 1.0f }, Case { 44100.0f, 0.5f }, Case { 48000.0f, 64.0f / 127.0f },
                    Case { 44100.0f, 1.0f / 127.0f } })
    {
        SCOPED_TRACE (::testing::Message() << c.rate << " Hz, g = " << c.g);
        SpringReverbEngine engine (c.rate);
        engine.kick (c.g);
        // For g = 0.5 at 44.1 kHz: a rise of 0.0051 s (225 frames), a fall of 0.105 s, a peak of
        // 0.625, noise of 0.03125 and comb feedback of 0.225.
        const float riseSeconds = (1.01f - c.g) * 0.01f;
        const float fallSeconds = c.g * 0.19f + 0.01f;
        EXPECT_FLOAT_EQ (engine.riseStep, 1.0f / (riseSeconds * c.rate));
        EXPECT_FLOAT_EQ (engine.fallStep, 1.0f / (fallSeconds * c.rate));
        EXPECT_FLOAT_EQ (engine.peak, c.g * 0.75f + 0.25f);
        EXPECT_FLOAT_EQ (engine.noiseAmount, c.g * c.g * c.g * 0.25f);
        EXPECT_FLOAT_EQ (engine.combFeedback, c.g * 0.45f);

        const std::vector<float> levels = runKick (engine, 100000);
        const auto top = std::max_element (levels.begin(), levels.end());
        const double risingFrames = (double) (top - levels.begin());
        const double fallingFrames = (double) (levels.end() - top);
        // The rise lasts about peak / riseStep frames, and the top is the first frame past the
        // peak minus one fall step.
        EXPECT_NEAR (risingFrames, std::floor (engine.peak / engine.riseStep), 1.0);
        EXPECT_NEAR (fallingFrames, *top / engine.fallStep + 1.0, 1.5); // the top frame counts too
        EXPECT_GE (*top, engine.peak - engine.fallStep);
        EXPECT_LT (*top, engine.peak + engine.riseStep);
    }
}

TEST (SpringReverbEngine, KickRestartsTheEnvelopeFromAnyStage)
{
    // With g = 0.8 at 48 kHz, the rise takes about 101 frames and the fall about 7776, so frame
    // 2000 falls inside the falling stage.
    SpringReverbEngine engine (48000.0f);
    engine.kick (0.8f);
    for (int i = 0; i < 2000; ++i)
        processSilence (engine);
    ASSERT_EQ (engine.exciterStage, 2);

    // The kick takes effect from whatever stage it finds. The next frame is rising again from
    // level 0, with comb feedback taken from the new velocity.
    engine.kick (0.3f);
    processSilence (engine);
    EXPECT_EQ (engine.exciterStage, 1);
    EXPECT_EQ (engine.exciterLevel, 0.0f);
    EXPECT_FLOAT_EQ (engine.combFeedback, 0.3f * 0.45f);
}

TEST (SpringReverbEngine, NoiseRunsItsMapInDoublePrecision)
{
    SpringReverbEngine engine (44100.0f);
    // Repeats the map state² minus its integer part, plus 19, once per frame, with no kick needed.
    // Exact equality holds only if the engine also computes in double.
    double state = 19.19191919191919;
    for (int i = 0; i < 10000; ++i)
    {
        const double square = state * state;
        state = (square - std::trunc (square)) + 19.0;
        processSilence (engine);
    }
    EXPECT_EQ (engine.noiseState, state);
    EXPECT_GE (engine.noiseState, 19.0);
    EXPECT_LT (engine.noiseState, 20.0);
}

// ---------------------------------------------------------------------------------------------
// Signal

// The mix holds no direct path: an input frame is heard only when the shortest loop, unit 0,
// brings it back, one active length later.
TEST (SpringReverbEngine, InputIsHeardFirstThroughTheShortestLoop)
{
    // A unit impulse goes into the left channel only, and the output is compared with a silent
    // twin. The first difference appears after unit 0's active length: 44 at tension 0.5, 8 at
    // tension 1, and 48 at 48 kHz.
    struct Case
    {
        float rate, tension;
        int firstEcho;
    };
    for (auto c : { Case { 44100.0f, 0.5f, 44 }, Case { 44100.0f, 1.0f, 8 }, Case { 48000.0f, 0.5f, 48 } })
    {
        SCOPED_TRACE (::testing::Message() << c.rate << " Hz, tension " << c.tension);
        SpringReverbEngine struck (c.rate), silent (c.rate);
        for (auto* engine : { &struck, &silent })
        {
            tableDefaults.applyTo (*engine);
            engine->setTension (c.tension);
            engine->setLevel (1.0f);
        }
        int firstDifference = -1;
        for (int i = 0; i < 200 && firstDifference < 0; ++i)
        {
            Frame f { i == 0 ? 1.0f : 0.0f, 0.0f };
            struck.process (f.left, f.right);
            if (f.left != processSilence (silent).left)
                firstDifference = i;
        }
        EXPECT_EQ (firstDifference, c.firstEcho);
    }
}

// Up to 85 % decay nothing feeds the output back, and silence stays silence at any other setting.
TEST (SpringReverbEngine, SilenceWithoutKickStaysAtTheAntiDenormalBias)
{
    // Decay is at most 0.85 in every row, so the output feedback gain stays 0.
    const SpringSettings settings[] = {
        tableDefaults,
        { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f },
        { 1.0f, 1.0f, 0.85f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f },
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f },
    };
    for (float rate : { 44100.0f, 48000.0f })
        for (const auto& s : settings)
        {
            SpringReverbEngine engine (rate);
            s.applyTo (engine);
            float peak = 0.0f;
            // Two seconds of silence. Apart from the bias, the peak must stay under 1e-7.
            for (int i = 0; i < (int) rate * 2; ++i)
            {
                const Frame f = processSilence (engine);
                peak = std::max ({ peak, std::abs (f.left), std::abs (f.right) });
            }
            EXPECT_LT (peak, 1e-7f) << rate << " Hz, decay " << s.decay << ", level " << s.level;
        }
}

TEST (SpringReverbEngine, StaysFiniteAndBoundedAtExtremeSettings)
{
    const ScopedFlushToZero flushToZero;
    struct Row
    {
        SpringSettings settings;
        bool decays; // false where the output feedback lets the tank ring on by itself
    };
    const Row rows[] = {
        { { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, true },
        { { 1.0f, 1.0f, 0.85f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }, true },
        // Longest ring without output feedback: full loops, brightest filters, strongest modulation.
        { { 1.0f, 0.0f, 0.85f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f }, true },
        { tableDefaults, true },
        // Above about 90 % decay the output feedback outgrows the tank's losses and the
        // loop sustains itself; the saturation holds it at full scale.
        { { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }, false },
        { { 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f }, false },
        { { 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 1.0f }, false },
    };
    for (float rate : { 44100.0f, 48000.0f })
        for (size_t r = 0; r < std::size (rows); ++r)
        {
            SCOPED_TRACE (::testing::Message() << rate << " Hz, row " << r);
            SpringReverbEngine engine (rate);
            rows[r].settings.applyTo (engine);
            TestNoise noise;
            // Half a second. The silent phase that follows is twelve windows, six seconds in all.
            const int window = (int) rate / 2;

            // Half a second of full-scale noise with a full kick, then six seconds of silence.
            engine.kick (1.0f);
            float peak = 0.0f;
            for (int i = 0; i < window; ++i)
            {
                Frame f { noise.next(), noise.next() };
                engine.process (f.left, f.right);
                ASSERT_TRUE (std::isfinite (f.left) && std::isfinite (f.right)) << "frame " << i;
                peak = std::max ({ peak, std::abs (f.left), std::abs (f.right) });
            }

            std::vector<float> windowPeaks;
            for (int i = 0; i < 12 * window; ++i)
            {
                const Frame f = processSilence (engine);
                ASSERT_TRUE (std::isfinite (f.left) && std::isfinite (f.right)) << "frame " << i;
                const float magnitude = std::max (std::abs (f.left), std::abs (f.right));
                peak = std::max (peak, magnitude);
                // Opens a new per-window peak every half second, so windowPeaks ends with twelve
                // entries.
                if (i % window == 0)
                    windowPeaks.push_back (0.0f);
                windowPeaks.back() = std::max (windowPeaks.back(), magnitude);
            }

            // tanh bounds the mix; the output filter and the level add only a little.
            EXPECT_LT (peak, 1.1f);
            if (rows[r].decays)
            {
                // A decaying row must end below a quarter of its first silent window, and must not
                // exceed the window three before the last.
                EXPECT_LT (windowPeaks.back(), windowPeaks.front() * 0.25f);
                EXPECT_LE (windowPeaks.back(), windowPeaks[windowPeaks.size() - 4]);
            }
        }
}

TEST (SpringReverbEngine, ClearSilencesTheTankAndLeavesTheRest)
{
    SpringReverbEngine engine (44100.0f);
    // Decay 1.0 gives a nonzero output feedback gain, so clear is checked while feedback is
    // active.
    SpringSettings { 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.7f, 0.8f }.applyTo (engine);
    TestNoise noise;
    engine.kick (1.0f);
    for (int i = 0; i < 3000; ++i)
    {
        Frame f { noise.next(), noise.next() };
        engine.process (f.left, f.right);
    }
    ASSERT_EQ (engine.exciterStage, 2);
    ASSERT_NE (engine.feedbackGain, 0.0f);

    // A full copy taken before clear, compared member by member below.
    const SpringReverbEngine before = engine;
    engine.clear();

    for (int u = 0; u < 16; ++u)
    {
        const auto& loop = loopOf (engine, u);
        EXPECT_TRUE (isSilent (loop)) << u;
        EXPECT_EQ (loop.getIndex(), loopOf (before, u).getIndex());
        EXPECT_EQ (loop.getLength(), loopOf (before, u).getLength());
        // Each lane's low-pass state must survive clear unchanged and still be nonzero, so the
        // check cannot pass by both being 0.
        EXPECT_EQ (groupOf (engine, u).getLowpassState (laneOf (u)), groupOf (before, u).getLowpassState (laneOf (u)));
        EXPECT_NE (groupOf (engine, u).getLowpassState (laneOf (u)), 0.0f);
    }
    for (const auto* filter : { &engine.inputFilter, &engine.outputFilter, &engine.timbreFilterA, &engine.timbreFilterB })
    {
        EXPECT_EQ (filter->state1, 0.0f);
        EXPECT_EQ (filter->state2, 0.0f);
    }
    EXPECT_TRUE (isSilent (engine.stereoLine.getLine()));
    EXPECT_EQ (engine.stereoLine.getLine().getIndex(), before.stereoLine.getLine().getIndex());

    // The exciter, noise, comb, smoothers, output envelope and last output all keep their values.
    // Only the tank, stereo line and four main filters are emptied.
    EXPECT_EQ (engine.lastOutput, before.lastOutput);
    EXPECT_NE (engine.lastOutput, 0.0f);
    EXPECT_EQ (engine.feedbackGain, before.feedbackGain);
    EXPECT_EQ (engine.exciterStage, before.exciterStage);
    EXPECT_EQ (engine.exciterLevel, before.exciterLevel);
    EXPECT_EQ (engine.noiseState, before.noiseState);
    EXPECT_EQ (engine.exciterFilter.low, before.exciterFilter.low);
    EXPECT_EQ (engine.exciterFilter.band, before.exciterFilter.band);
    EXPECT_EQ (engine.exciterFilter.high, before.exciterFilter.high);
    EXPECT_EQ (samplesOf (engine.comb), samplesOf (before.comb));
    EXPECT_EQ (engine.comb.getIndex(), before.comb.getIndex());
    EXPECT_EQ (engine.level.value, before.level.value);
    EXPECT_EQ (engine.width.value, before.width.value);
    EXPECT_EQ (engine.outputEnvelope.envelope, before.outputEnvelope.envelope);
    EXPECT_EQ (engine.outputEnvelope.meterLevel, before.outputEnvelope.meterLevel);
}

TEST (SpringReverbEngine, RightChannelIsTheLeftThroughTheWidthDelay)
{
    struct Case
    {
        float rate, width;
        int lag;
    };
    // The width value settles near 0.990099 (target 0.99), or near 0.000099 (target 0),
    // and the right channel trails by that fraction of the stereo line.
    for (auto c : { Case { 44100.0f, 1.0f, 2183 }, Case { 48000.0f, 1.0f, 2376 }, Case { 44100.0f, 0.0f, 0 } })
    {
        SCOPED_TRACE (::testing::Message() << c.rate << " Hz, width " << c.width);
        SpringReverbEngine engine (c.rate);
        SpringSettings { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, c.width, 1.0f }.applyTo (engine);
        TestNoise noise;
        std::vector<float> left, right;
        // Three stereo-line lengths fill the line fully before the last length is measured.
        for (int i = 0; i < 3 * engine.stereoLine.getLength(); ++i)
        {
            Frame f { noise.next(), noise.next() };
            engine.process (f.left, f.right);
            left.push_back (f.left);
            right.push_back (f.right);
        }

        // The integer lag that matches best, over the last stereo-line length of frames.
        const int first = 2 * engine.stereoLine.getLength();
        int bestLag = -1;
        double bestError = 1e30;
        // Searches 30 frames on either side of the expected lag, never going below 0.
        for (int lag = std::max (0, c.lag - 30); lag <= c.lag + 30; ++lag)
        {
            double error = 0.0;
            for (size_t n = (size_t) first; n < left.size(); ++n)
                error += std::pow ((double) right[n] - (double) left[n - (size_t) lag], 2.0);
            if (error < bestError)
            {
                bestError = error;
                bestLag = lag;
            }
        }
        EXPECT_EQ (bestLag, c.lag);

        // Exactly: linear interpolation at (length * width value) samples behind the left.
        const double delay = (double) engine.stereoLine.getLength() * (double) engine.width.value;
        const size_t whole = (size_t) delay;
        const double frac = delay - (double) whole;
        const size_t n = left.size() - 1;
        // The fractional part weights the frame one step further back. For a delay of 2183.2 that
        // is 0.8 of left[n − 2183] plus 0.2 of left[n − 2184].
        const double expected = (1.0 - frac) * left[n - whole] + frac * left[n - whole - 1];
        EXPECT_NEAR (right[n], expected, 1e-3 * (std::abs (left[n - whole]) + std::abs (left[n - whole - 1])) + 1e-6);
    }
}
