/*
 * Tests the small DSP parts the reverb engines are built from, one behaviour at a time. The checks
 * cover allpass and plain delay timing, buffer copies, modulated reads, and the sine LFO's range
 * and wrap. They also cover the level follower and gain smoother time constants, the DC behaviour
 * of three filters, and the anti-denormal bias. Finally, four-lane arithmetic must match scalar
 * float arithmetic bit for bit. Most checks compare floats exactly where a value follows from an
 * exact start in a known number of steps.
 */
#include "AllpassDelay.h"
#include "ChamberlinFilter.h"
#include "CircularBuffer.h"
#include "DampingFilter.h"
#include "GainSmoother.h"
#include "Lanes.h"
#include "LevelFollower.h"
#include "ModulatedDelay.h"
#include "ResonantLowpass.h"
#include "SineLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace lorvaneq;

TEST (AllpassDelay, SetLengthEmptiesALineFullOfSound)
{
    AllpassDelay line;
    // Room for 100 is reserved in advance, so later length changes can reuse the same block.
    line.reserve (100);
    line.setLength (50);
    // 500 samples of 1 fill the 50-sample line with sound before the reset.
    for (int i = 0; i < 500; ++i)
        line.processAllpass (1.0f);

    const auto capacity = line.getLine().getCapacity();
    line.setLength (37);
    // The buffer holds the length plus 10 spare slots: 37 + 10 = 47.
    EXPECT_EQ (line.getLine().getSize(), 47);
    EXPECT_EQ (line.getLine().getCapacity(), capacity) << "a reserved line must not reallocate";

    // For one whole length the line only returns g * x; the first echo comes after it.
    for (int i = 0; i < 37; ++i)
        ASSERT_EQ (line.processAllpass (0.25f), 0.5f * 0.25f) << "step " << i;
    // Step 38 reads back the first 0.25 written after the reset, so the output now differs from
    // 0.5 * 0.25. That is the start gain of a new line times the input, exact only while the
    // emptied line adds nothing.
    EXPECT_NE (line.processAllpass (0.25f), 0.5f * 0.25f);
}

TEST (AllpassDelay, PlainDelayReadsTheSampleWrittenOneLengthAgo)
{
    AllpassDelay line;
    line.setLength (5);
    std::vector<float> out;
    for (int i = 0; i < 12; ++i)
    {
        // Reads before writing: with length 5, a value written at step i comes back at step i + 5.
        // So out[5] is 1, and out[11] is the 7 written at step 6.
        out.push_back (line.read());
        line.write ((float) (i + 1));
        line.advance();
    }
    EXPECT_EQ (out[5], 1.0f);
    EXPECT_EQ (out[11], 7.0f);
}

TEST (CircularBuffer, ACopyOrAssignmentKeepsItsOwnBlockAtTheSameIndex)
{
    CircularBuffer line;
    // Eight slots but length 5, so advancing wraps at 5, not at the buffer size.
    line.resize (8, 5);
    for (int i = 0; i < 7; ++i)
    {
        line.write ((float) (i + 1));
        line.advance();
    }
    // Seven writes wrap once: slots 0 and 1 now hold 6 and 7, slot 2 still holds 3, and slot 4
    // holds 5.
    ASSERT_EQ (line.getIndex(), 2);

    CircularBuffer copy (line);
    CircularBuffer assigned;
    assigned.resize (3, 3);
    // Assigning over a smaller buffer must take on the source's size, length and index.
    assigned = line;
    for (auto* other : { &copy, &assigned })
    {
        EXPECT_NE (other->getData(), line.getData());
        EXPECT_EQ (other->getIndex(), 2);
        EXPECT_EQ (other->getLength(), 5);
        EXPECT_EQ (other->read(), 3.0f);

        // Writing and wrapping the other leaves the original as it was.
        for (int i = 0; i < 3; ++i)
        {
            other->write (-1.0f);
            other->advance();
        }
        // Three advances from index 2 wrap at the length of 5 back to 0.
        EXPECT_EQ (other->getIndex(), 0);
        EXPECT_EQ (line.getIndex(), 2);
        EXPECT_EQ (line.read(), 3.0f);
        EXPECT_EQ (line.sampleAt (4), 5.0f);
    }
}

TEST (ModulatedDelay, ReadsAtTheIndexForBothEndsOfTheModulation)
{
    ModulatedDelay line;
    line.setLength (8);
    // write advances by itself; no advance call is made.
    for (int i = 0; i < 11; ++i)
        line.write ((float) (i + 1));
    // 11 writes into 8 slots: index 3 holds the oldest sample, 4.
    ASSERT_EQ (line.getLine().getIndex(), 3);
    // The expectations fit a read position of (1 - m) * 8 slots after the index, modulo 8. m = 0
    // and m = 1 both land on the index, 0.5 lands on slot 7, and 0.9375 gives position 0.5.
    EXPECT_EQ (line.readModulated (0.0f), 4.0f);
    EXPECT_EQ (line.readModulated (1.0f), 4.0f);
    // Half way round the line: 4 positions after the index.
    EXPECT_EQ (line.readModulated (0.5f), line.getLine().sampleAt (7));
    // Just below 1 reads between the index and the position after it.
    const float nearOne = line.readModulated (0.9375f); // position 0.5
    EXPECT_FLOAT_EQ (nearOne, 0.5f * (line.getLine().sampleAt (3) + line.getLine().sampleAt (4)));
}

TEST (SineLfo, StaysWithinOffsetAndDepthAndWrapsOncePerPeriod)
{
    // Sample rate, offset and depth: every value must stay within 0.5 ± 0.0035.
    SineLfo lfo (44100.0f, 0.5f, 0.0035f);
    // Set directly in radians per sample, replacing whatever increment the constructor chose.
    lfo.phaseIncrement = lfo.samplePeriod * 8.16814f;
    // Single-precision phase accumulation drifts a little from the nominal period.
    const int period = (int) std::ceil (SineLfo::twoPi / lfo.phaseIncrement);
    int wraps = 0, wrappedAt = -1;
    float previousPhase = lfo.phase;
    // One per cent beyond a period leaves room for the drift, but not for a second wrap.
    for (int i = 0; i < period + period / 100; ++i)
    {
        const float v = lfo.tick();
        ASSERT_GE (v, 0.5f - 0.0035f);
        ASSERT_LE (v, 0.5f + 0.0035f);
        // A falling phase marks the wrap back below 2π.
        if (lfo.phase < previousPhase)
        {
            ++wraps;
            wrappedAt = i;
        }
        previousPhase = lfo.phase;
    }
    EXPECT_EQ (wraps, 1);
    EXPECT_NEAR (wrappedAt, period, period / 100);
}

TEST (SineLfo, ValueBehindWrapsBelowZero)
{
    SineLfo lfo (48000.0f, 0.5f, 0.003f);
    lfo.phase = 0.1f;
    SineLfo reference (48000.0f, 0.5f, 0.003f);
    // Going 0.25 back from phase 0.1 must add 2π rather than read at a negative phase.
    reference.phase = (0.1f - 0.25f) + SineLfo::twoPi;
    EXPECT_EQ (lfo.valueBehind (0.25f), reference.valueBehind (0.0f));
    EXPECT_NEAR (lfo.valueBehind (0.25f), 0.5 + 0.003 * std::sin (-0.15), 1e-6);
    // valueBehind only reads; the phase stays where it was.
    EXPECT_EQ (lfo.phase, 0.1f);
}

TEST (LevelFollower, ReleasesToOnePercentInHalfASecond)
{
    struct Case { float rate; float coefficient; };
    // Each coefficient c makes c to the power rate/2 about 0.01. At 44.1 kHz, 22050 × ln
    // 0.99979115 ≈ -4.606, and e^-4.606 ≈ 0.01.
    for (auto c : { Case { 44100.0f, 0.99979115f }, Case { 48000.0f, 0.99980813f } })
    {
        LevelFollower follower;
        follower.setSampleRate (c.rate);
        EXPECT_EQ (follower.attackCoefficient, 0.0f);
        EXPECT_FLOAT_EQ (follower.releaseCoefficient, c.coefficient);

        follower.update (1.0f);
        EXPECT_EQ (follower.meterLevel, 1.0f) << "instant attack";
        follower.update (0.0f);
        // One step from 1 leaves the level equal to the coefficient. The loop below adds
        // halfSecond - 1 more steps, giving c^halfSecond in all.
        EXPECT_EQ (follower.meterLevel, follower.releaseCoefficient);

        const int halfSecond = (int) (c.rate * 0.5f);
        for (int i = 1; i < halfSecond; ++i)
            follower.update (0.0f);
        EXPECT_NEAR (follower.meterLevel, 0.01f, 0.0002f) << c.rate;
    }
}

TEST (GainSmoother, SettlesNearButNeverAtTheTarget)
{
    struct Case { float target; float settled; };
    // 5000 updates are far beyond the time constant, yet the settled values stay slightly above
    // each target: about 0.0001 above 0 and 0.00009 above 1.
    for (auto c : { Case { 0.0f, 0.000099f }, Case { 1.0f, 1.0000856f } })
    {
        GainSmoother smoother;
        smoother.target = c.target;
        for (int i = 0; i < 5000; ++i)
            smoother.update();
        EXPECT_NEAR (smoother.value, c.settled, 1e-6f);
        EXPECT_NE (smoother.value, c.target);
    }
    // The per-update step, just under 0.01.
    EXPECT_EQ (GainSmoother().take, 0.0099999905f);
}

TEST (GainSmoother, TimeConstantIsAboutAHundredSamples)
{
    GainSmoother smoother;
    smoother.target = 1.0f;
    for (int i = 0; i < 100; ++i)
        smoother.update();
    // Fits a one-pole step of about 0.01: after 100 updates, 1 - 0.99^100 ≈ 0.634, within 0.01 of
    // 1 - e^-1 ≈ 0.632.
    EXPECT_NEAR (smoother.value, 1.0f - std::exp (-1.0f), 0.01f);
}

TEST (Filters, PassOrBlockDirectCurrentAsTheirKindSays)
{
    ChamberlinFilter svf (44100.0f);
    // The tuning value is worked out from 1000 Hz at 44.1 kHz and set directly on the filter.
    svf.coefficient = ((1000.0f * svf.samplePeriod)) * 4.0f;
    ResonantLowpass resonant;
    resonant.setCutoff (0.4f, 0.1f);
    DampingFilter damping;
    damping.setWeights (0.6f);
    // 20000 samples of constant input, long enough for every filter to settle.
    for (int i = 0; i < 20000; ++i)
    {
        svf.process (1.0f);
        resonant.process (1.0f);
        damping.process (1.0f);
    }
    // The state-variable filter's low output passes DC and its high output blocks it. The damping
    // state settling at 1 shows its weights give unity gain at DC.
    EXPECT_NEAR (svf.low, 1.0f, 1e-4f);
    EXPECT_NEAR (svf.high, 0.0f, 1e-4f);
    EXPECT_NEAR (resonant.state2, 1.0f, 1e-4f);
    EXPECT_NEAR (damping.state, 1.0f, 1e-5f);
    // The resonance that setCutoff derives from the 0.4 and 0.1 arguments.
    EXPECT_FLOAT_EQ (resonant.resonance, 0.26666665f);
}

TEST (ResonantLowpass, SilenceCarriesOnlyTheAntiDenormalBias)
{
    ResonantLowpass filter;
    filter.setCutoff (0.57f, 0.8f);
    float peak = 0.0f;
    for (int i = 0; i < 100000; ++i)
        peak = std::max (peak, std::abs (filter.process (0.0f)));
    // Over 100000 silent samples the bias never shows above 1e-7 at the output.
    EXPECT_LT (peak, 1e-7f);
    EXPECT_GT (filter.state2, 0.0f) << "the bias keeps the state off zero and denormals";
}

TEST (Lanes, EachLaneGivesTheScalarResultBitForBit)
{
    // Ordinary values, both zeros, denormals, the largest float, infinities and NaN, in every pairing.
    const float values[] = { 0.0f, -0.0f, 1.0f, -1.5f, 0.1f, 3.0e-39f, -1.0e-45f, 3.4028235e38f,
                             INFINITY, -INFINITY, NAN, 1e-8f, 123456.7f, -0.25f, 6.2831855f, 81.48733f };
    // Raw bits are compared, so a NaN equals itself and -0 differs from +0.
    const auto bitsOf = [] (float x) { std::uint32_t b; std::memcpy (&b, &x, sizeof (b)); return b; };

    for (float a : values)
    {
        for (float b : values)
        {
            alignas (16) float lanes[4];
            // The two vectors pair a and b in different orders, so each operation is checked in
            // both orders and against itself.
            const Float4 x (a, b, a, b), y (b, a, a, b);
            (x + y).store (lanes);
            EXPECT_EQ (bitsOf (lanes[0]), bitsOf (a + b));
            EXPECT_EQ (bitsOf (lanes[1]), bitsOf (b + a));
            (x - y).store (lanes);
            EXPECT_EQ (bitsOf (lanes[0]), bitsOf (a - b));
            EXPECT_EQ (bitsOf (lanes[2]), bitsOf (a - a));
            (x * y).store (lanes);
            EXPECT_EQ (bitsOf (lanes[0]), bitsOf (a * b));
            EXPECT_EQ (bitsOf (lanes[3]), bitsOf (b * b));
            selectLess (x, y, Float4 (1.0f), Float4 (2.0f)).store (lanes);
            // A plain float compare: when either value is NaN the condition is false and the lane
            // takes 2.
            EXPECT_EQ (lanes[0], a < b ? 1.0f : 2.0f);
        }

        // Only values inside int range are truncated, where static_cast is defined. The test also
        // drops the infinities and NaN, for which fabs(a) < 2.0e9f is false.
        if (std::fabs (a) < 2.0e9f)
        {
            alignas (16) int whole[4];
            Float4 (a).truncated().store (whole);
            EXPECT_EQ (whole[0], static_cast<int> (a)) << a;
        }
    }

    alignas (16) int wrapped[4];
    // Lanes at or above 10 lose 10 once: 10 becomes 0 and 19 becomes 9.
    wrappedOnce (Int4 (0, 9, 10, 19), Int4 (10)).store (wrapped);
    EXPECT_EQ (std::vector<int> (wrapped, wrapped + 4), (std::vector<int> { 0, 9, 0, 9 }));
    alignas (16) float converted[4];
    Int4 (-3, 0, 16777217, 7).toFloat().store (converted);
    // 16777217 is 2^24 + 1, which no float can hold, so the lane must round exactly as a scalar
    // conversion does.
    EXPECT_EQ (converted[2], static_cast<float> (16777217));
}
