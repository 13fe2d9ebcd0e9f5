/*
 * Tests DigitalReverbEngine through its public members, at 44.1 and 48 kHz. It checks every delay
 * line's length and gain, and how room size and pre-delay change lengths and empty lines. Further
 * tests cover the frame at which an impulse first reaches the output by each path, decay under
 * extreme settings, and what clear resets. The last tests show that no setter reallocates a line
 * or breaks its bounds. Helpers in the anonymous namespace gather named AllpassDelay records,
 * lengths and settings, feed seeded noise, and compare two engines that differ only in decay.
 */
#include "DigitalReverbEngine.h"
#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace lorvaneq;

namespace
{
// The two rates every rate-dependent test runs at.
constexpr float rates[] = { 44100.0f, 48000.0f };

// Every AllpassDelay record of the engine, with a name for failure messages.
std::vector<std::pair<std::string, AllpassDelay*>> allpassRecords (DigitalReverbEngine& e)
{
    // The seven single lines come first; the diffusers and then the ring allpasses follow.
    std::vector<std::pair<std::string, AllpassDelay*>> records {
        { "preDelay", &e.preDelay },
        { "earlyAllpass1", &e.earlyAllpass1 },   { "earlyAllpass2", &e.earlyAllpass2 },
        { "branchAllpass1", &e.branchAllpass1 }, { "branchAllpass2", &e.branchAllpass2 },
        { "branchDelay1", &e.branchDelay1 },     { "branchDelay2", &e.branchDelay2 },
    };
    // One record per diffuser, numbered from 1 for failure messages.
    for (size_t i = 0; i < e.diffusers.size(); ++i)
        records.push_back ({ "diffuser " + std::to_string (i + 1), &e.diffusers[i] });
    // Only eight names exist, so this helper names at most eight ring allpasses.
    const char* ringNames[] = { "A1", "A2", "B1", "B2", "C1", "C2", "D1", "D2" };
    for (size_t i = 0; i < e.ringAllpasses.size(); ++i)
        records.push_back ({ ringNames[i], &e.ringAllpasses[i] });
    return records;
}

bool isSilent (const CircularBuffer& line)
{
    // Scans the whole buffer, the 10 spare slots included, not just the active length.
    for (int i = 0; i < line.getSize(); ++i)
        if (line.sampleAt (i) != 0.0f)
            return false;
    return true;
}

// The lengths of every line, for comparing two engines.
std::vector<int> allLengths (DigitalReverbEngine& e)
{
    std::vector<int> lengths;
    // Allpass record lengths come first, then the ring delays, in a fixed order so two engines can
    // be compared entry by entry.
    for (auto& [name, record] : allpassRecords (e))
        lengths.push_back (record->getLength());
    for (auto& line : e.ringDelays)
        lengths.push_back (line.getLength());
    return lengths;
}

// Every allpass gain and every coefficient a parameter sets.
std::vector<float> allSettings (DigitalReverbEngine& e)
{
    // A fixed order here too, so any value that clear or a setter changed shows up as a differing
    // entry.
    std::vector<float> settings { e.outputLevel, e.ringDecay, e.earlyLevel, e.crossFeedback,
                                  e.highPass.coefficient, e.lowPass.coefficient,
                                  e.branchDamping1.stateWeight, e.branchDamping1.inputWeight,
                                  e.branchDamping2.stateWeight, e.branchDamping2.inputWeight,
                                  e.lfo1.phaseIncrement, e.lfo2.phaseIncrement,
                                  e.outputEnvelope.attackCoefficient, e.outputEnvelope.releaseCoefficient };
    for (auto& [name, record] : allpassRecords (e))
        settings.push_back (record->gain);
    // Both weights of every ring damping filter.
    for (auto& damping : e.ringDamping)
    {
        settings.push_back (damping.stateWeight);
        settings.push_back (damping.inputWeight);
    }
    return settings;
}

// Runs frames of uniform noise in -1..1 on both channels.
void runNoise (DigitalReverbEngine& e, int frames, unsigned seed = 1)
{
    // Seeded, so calls with the same seed feed identical noise.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (int i = 0; i < frames; ++i)
    {
        float left = noise (random), right = noise (random);
        // process works in place: left and right come back holding the output frame.
        e.process (left, right);
    }
}

// Two engines alike but for the decay (0 against 1) take the same impulse. Returns,
// for each channel, the first frame at which their outputs differ (-1 for none).
std::pair<int, int> firstFrameTheDecayChanges (float rate, float preDelay, float earlyLevel)
{
    // Decay 0 against 1 drives the cross-feedback and the ring decay to their extremes. Any path
    // through either one then shows up as the first frame where the two engines differ.
    DigitalReverbEngine lowDecay (rate), highDecay (rate);
    for (auto* e : { &lowDecay, &highDecay })
    {
        e->setPreDelay (preDelay);
        e->setEarlyLevel (earlyLevel);
    }
    lowDecay.setDecay (0.0f);
    highDecay.setDecay (1.0f);

    std::pair<int, int> first { -1, -1 };
    // Long enough for the impulse to pass the pre-delay and then the longest ring delay, D.
    const int frames = highDecay.preDelay.getLength() + highDecay.ringDelays[3].getLength();
    for (int frame = 0; frame < frames; ++frame)
    {
        // Only frame 0 carries the impulse, on both channels of both engines.
        float lowLeft = frame == 0 ? 1.0f : 0.0f, lowRight = lowLeft, highLeft = lowLeft, highRight = lowLeft;
        lowDecay.process (lowLeft, lowRight);
        highDecay.process (highLeft, highRight);
        // Only the first difference per channel is kept; -1 remains if the outputs never part.
        if (first.first < 0 && lowLeft != highLeft)
            first.first = frame;
        if (first.second < 0 && lowRight != highRight)
            first.second = frame;
    }
    return first;
}

// Sends the nine parameters in the order the engine pair's table lists them.
struct Settings
{
    float lowPass, highPass, decay, damping, preDelay, earlyLevel, diffusion, roomSize, level;

    void applyTo (DigitalReverbEngine& e) const
    {
        e.setLowPass (lowPass);
        e.setHighPass (highPass);
        e.setDecay (decay);
        e.setDamping (damping);
        e.setPreDelay (preDelay);
        e.setEarlyLevel (earlyLevel);
        e.setDiffusion (diffusion);
        e.setRoomSize (roomSize);
        e.setLevel (level);
    }
};
} // namespace

TEST (DigitalReverbEngine, ConstructionSetsTheLengthTable)
{
    // Each row reads one line's length through a lambda, so a single loop checks both engines.
    struct Row { const char* name; std::function<int (DigitalReverbEngine&)> length; int at44k; int at48k; };
    // The 48 kHz column is about 48000/44100 times the 44.1 kHz one; for example, 864 × 1.088 ≈
    // 940.
    const Row table[] = {
        { "preDelay", [] (auto& e) { return e.preDelay.getLength(); }, 864, 940 },
        { "diffuser 1", [] (auto& e) { return e.diffusers[0].getLength(); }, 207, 225 },
        { "diffuser 2", [] (auto& e) { return e.diffusers[1].getLength(); }, 299, 326 },
        { "diffuser 3", [] (auto& e) { return e.diffusers[2].getLength(); }, 445, 484 },
        { "diffuser 4", [] (auto& e) { return e.diffusers[3].getLength(); }, 599, 652 },
        { "A1", [] (auto& e) { return e.ringAllpasses[0].getLength(); }, 1680, 1828 },
        { "A2", [] (auto& e) { return e.ringAllpasses[1].getLength(); }, 2354, 2563 },
        { "B1", [] (auto& e) { return e.ringAllpasses[2].getLength(); }, 1940, 2112 },
        { "B2", [] (auto& e) { return e.ringAllpasses[3].getLength(); }, 1803, 1963 },
        { "C1", [] (auto& e) { return e.ringAllpasses[4].getLength(); }, 2125, 2313 },
        { "C2", [] (auto& e) { return e.ringAllpasses[5].getLength(); }, 2663, 2899 },
        { "D1", [] (auto& e) { return e.ringAllpasses[6].getLength(); }, 1711, 1862 },
        { "D2", [] (auto& e) { return e.ringAllpasses[7].getLength(); }, 1856, 2020 },
        { "ring delay A", [] (auto& e) { return e.ringDelays[0].getLength(); }, 4789, 5212 },
        { "ring delay B", [] (auto& e) { return e.ringDelays[1].getLength(); }, 3960, 4310 },
        { "ring delay C", [] (auto& e) { return e.ringDelays[2].getLength(); }, 5349, 5822 },
        { "ring delay D", [] (auto& e) { return e.ringDelays[3].getLength(); }, 5979, 6508 },
        { "earlyAllpass1", [] (auto& e) { return e.earlyAllpass1.getLength(); }, 165, 180 },
        { "earlyAllpass2", [] (auto& e) { return e.earlyAllpass2.getLength(); }, 329, 358 },
        { "branchAllpass1", [] (auto& e) { return e.branchAllpass1.getLength(); }, 1727, 1880 },
        { "branchAllpass2", [] (auto& e) { return e.branchAllpass2.getLength(); }, 1886, 2052 },
        { "branchDelay1", [] (auto& e) { return e.branchDelay1.getLength(); }, 4203, 4574 },
        { "branchDelay2", [] (auto& e) { return e.branchDelay2.getLength(); }, 3963, 4313 },
    };

    DigitalReverbEngine at44k (44100.0f), at48k (48000.0f);
    for (const auto& row : table)
    {
        EXPECT_EQ (row.length (at44k), row.at44k) << row.name;
        EXPECT_EQ (row.length (at48k), row.at48k) << row.name;
    }

    for (auto* e : { &at44k, &at48k })
    {
        for (auto& [name, record] : allpassRecords (*e))
        {
            // A new engine starts every allpass line at index 0, silent, with its buffer holding
            // the length plus 10 slots.
            EXPECT_EQ (record->getLine().getIndex(), 0) << name;
            EXPECT_EQ ((size_t) record->getLine().getSize(), (size_t) record->getLength() + 10) << name;
            EXPECT_TRUE (isSilent (record->getLine())) << name;
        }
        // Diffusion starts as for 0.7; the early network keeps the allpass start gain.
        for (auto& diffuser : e->diffusers)
            EXPECT_EQ (diffuser.gain, 0.59566200f);
        for (auto& allpass : e->ringAllpasses)
            EXPECT_EQ (allpass.gain, 0.69566202f);
        for (auto* record : { &e->earlyAllpass1, &e->earlyAllpass2, &e->branchAllpass1, &e->branchAllpass2 })
            EXPECT_EQ (record->gain, 0.5f);
        // The filter coefficients a new engine starts with.
        EXPECT_NEAR (e->highPass.coefficient, 0.01f, 1e-6f);
        EXPECT_NEAR (e->lowPass.coefficient, 0.7f, 1e-6f);
    }
}

TEST (DigitalReverbEngine, RoomSizeSetsRingAndBranchAllpassLengthsAndEmptiesThem)
{
    // b = 0 and b = 1 at 44,100 Hz, in the order A1 .. D2, branchAllpass1, branchAllpass2.
    const std::vector<int> smallest { 420, 588, 485, 450, 531, 665, 427, 464, 431, 471 };
    const std::vector<int> largest { 5460, 7653, 6306, 5861, 6908, 8656, 5561, 6033, 5615, 6129 };
    // The construction lengths, which b = 0.5 gives back exactly.
    const std::vector<int> start { 1680, 2354, 1940, 1803, 2125, 2663, 1711, 1856, 1727, 1886 };

    DigitalReverbEngine engine (44100.0f);
    // The lengths room size changes, in the same order as the expected tables.
    const auto roomLengths = [&engine] {
        std::vector<int> lengths;
        for (auto& allpass : engine.ringAllpasses)
            lengths.push_back (allpass.getLength());
        lengths.push_back (engine.branchAllpass1.getLength());
        lengths.push_back (engine.branchAllpass2.getLength());
        return lengths;
    };
    // Lengths room size must leave alone: the pre-delay, the first and last diffusers, ring delays
    // A and D, the early allpasses and the branch delays.
    const auto fixedLengths = [&engine] {
        return std::vector<int> { engine.preDelay.getLength(), engine.diffusers[0].getLength(), engine.diffusers[3].getLength(),
                                  engine.ringDelays[0].getLength(), engine.ringDelays[3].getLength(), engine.earlyAllpass1.getLength(),
                                  engine.earlyAllpass2.getLength(), engine.branchDelay1.getLength(), engine.branchDelay2.getLength() };
    };
    const auto fixedBefore = fixedLengths();

    struct Case { float b; const std::vector<int>& lengths; };
    // The last case keeps every length and must still empty the lines.
    for (const Case c : { Case { 0.0f, smallest }, Case { 1.0f, largest }, Case { 0.5f, start }, Case { 0.5f, start } })
    {
        // Noise runs before each change, so a silent line afterwards proves the setter emptied it.
        runNoise (engine, 20000);
        engine.setRoomSize (c.b);
        EXPECT_EQ (roomLengths(), c.lengths) << "b = " << c.b;
        EXPECT_EQ (fixedLengths(), fixedBefore) << "b = " << c.b;
        // The first and last ring allpasses and both branch allpasses, each full of noise before
        // the change.
        for (auto* line : { &engine.ringAllpasses[0], &engine.ringAllpasses[7], &engine.branchAllpass1, &engine.branchAllpass2 })
        {
            EXPECT_EQ (line->getLine().getIndex(), 0);
            EXPECT_TRUE (isSilent (line->getLine())) << "b = " << c.b;
        }
        EXPECT_FALSE (isSilent (engine.ringDelays[0].getLine())) << "the ring delays keep their sound";
    }
}

TEST (DigitalReverbEngine, ImpulseReachesTheOutputAfterExactlyThePreDelayLength)
{
    // Pre-delay values as the engine pair sends them (v / 127), with the lengths
    // trunc((0.24 b^2 + 0.01) * rate). The impulse takes one frame through the input
    // low-pass and length - 1 frames through the pre-delay; the diffusers, the ring
    // allpasses and the damping pass it on in the same frame. So the first non-zero
    // output is the frame whose number equals the pre-delay length.
    struct Case { int value; int at44k; int at48k; };
    // For value 64 at 44.1 kHz: b ≈ 0.504, so 0.24 b² + 0.01 ≈ 0.07095. Times 44100 that gives
    // about 3128.9, which truncates to 3128. Values 0 and 1 both truncate to 441.
    const Case table[] = { { 0, 441, 480 }, { 1, 441, 480 }, { 32, 1112, 1211 }, { 64, 3128, 3405 },
                           { 100, 7003, 7622 }, { 127, 11025, 12000 } };

    for (float rate : rates)
    {
        for (const auto& c : table)
        {
            const int expected = rate == 44100.0f ? c.at44k : c.at48k;
            DigitalReverbEngine engine (rate);
            // Early level at 0 and level at 1, so the first sound out can only come through the
            // pre-delay path.
            engine.setEarlyLevel (0.0f);
            engine.setLevel (1.0f);
            engine.setPreDelay ((float) c.value / 127.0f);
            // The length must match the table before the timing is judged.
            ASSERT_EQ (engine.preDelay.getLength(), expected) << rate << " Hz, value " << c.value;

            int firstSound = -1;
            // Runs no further than the expected frame, and stops at the first sound.
            for (int frame = 0; frame <= expected && firstSound < 0; ++frame)
            {
                float left = frame == 0 ? 1.0f : 0.0f, right = left;
                engine.process (left, right);
                if (left != 0.0f || right != 0.0f)
                {
                    firstSound = frame;
                    // Both channels must start sounding in the same frame.
                    EXPECT_NE (left, 0.0f);
                    EXPECT_NE (right, 0.0f);
                }
            }
            EXPECT_EQ (firstSound, expected) << rate << " Hz, value " << c.value;
        }
    }
}

TEST (DigitalReverbEngine, EarlyReflectionsReachTheOutputOneFrameAfterTheInput)
{
    // The input low-pass holds the impulse one frame; the early network passes it on at once.
    for (float rate : rates)
    {
        DigitalReverbEngine engine (rate);
        float left = 1.0f, right = 1.0f;
        engine.process (left, right);
        // Frame 0 gives silence: the impulse is still held in the input low-pass.
        EXPECT_EQ (left, 0.0f);
        EXPECT_EQ (right, 0.0f);
        left = right = 0.0f;
        // Frame 1 has silence in, yet the early network already passes on the held impulse.
        engine.process (left, right);
        EXPECT_NE (left, 0.0f);
        EXPECT_NE (right, 0.0f);
    }
}

TEST (DigitalReverbEngine, EarlyBranchesFeedEachOtherThroughTheirDelays)
{
    // The decay sets the cross-feedback, and the ring decay, which cannot be heard
    // before the longest pre-delay has passed. The impulse leaves both branches at
    // frame 1. Branch 1 reads branch 2's delay before branch 2 writes it: it hears
    // branch 2's frame 1 after branchDelay2.getLength() frames. Branch 2 reads branch 1's
    // delay right after branch 1 wrote and advanced it: it hears branch 1's frame 1
    // after branchDelay1.getLength() - 1 frames.
    for (float rate : rates)
    {
        DigitalReverbEngine lengths (rate);
        lengths.setPreDelay (1.0f);
        // The branch echoes must arrive before the pre-delayed ring starts; otherwise the first
        // difference could come from the ring.
        ASSERT_GT (lengths.preDelay.getLength(), lengths.branchDelay1.getLength() + 1);

        const auto [left, right] = firstFrameTheDecayChanges (rate, 1.0f, 1.0f);
        // Frame 1 plus branch 2's full delay on the left. Branch 1's path gives 1 + (length - 1),
        // which is just its length.
        EXPECT_EQ (left, 1 + lengths.branchDelay2.getLength()) << rate << " Hz";
        EXPECT_EQ (right, lengths.branchDelay1.getLength()) << rate << " Hz";
    }
}

TEST (DigitalReverbEngine, EachRingStageReadsThePreviousStageNearItsMiddle)
{
    // With the early level at 0, the diffused impulse enters all four ring stages at
    // the frame given by the pre-delay length. The ring decay is first heard when a
    // stage reads that impulse back from its predecessor: the left output (stage A)
    // reads stage D, the right output (stage C) reads stage B, each at (0.5 +- depth)
    // of that line behind, give or take the interpolation's frame.
    for (float rate : rates)
    {
        DigitalReverbEngine lengths (rate);
        lengths.setPreDelay (0.0f);
        // The shortest pre-delay, so the ring starts as early as it can.
        const int start = lengths.preDelay.getLength();
        const auto lengthD = (float) lengths.ringDelays[3].getLength(), lengthB = (float) lengths.ringDelays[1].getLength();

        const auto [left, right] = firstFrameTheDecayChanges (rate, 0.0f, 0.0f);
        // The tolerance is the modulation depth times the line length, plus two frames for
        // interpolation and truncation.
        EXPECT_NEAR ((float) (left - start), 0.5f * lengthD, 0.0035f * lengthD + 2.0f) << rate << " Hz";
        EXPECT_NEAR ((float) (right - start), 0.5f * lengthB, 0.003f * lengthB + 2.0f) << rate << " Hz";
    }
}

TEST (DigitalReverbEngine, PreDelayChangeEmptiesTheLineEvenAtTheSameLength)
{
    DigitalReverbEngine engine (48000.0f);
    // 3405 frames at 48 kHz.
    engine.setPreDelay (64.0f / 127.0f);
    runNoise (engine, 5000);
    ASSERT_FALSE (isSilent (engine.preDelay.getLine()));
    // The same value gives the same length, yet the line must still be emptied.
    engine.setPreDelay (64.0f / 127.0f);
    EXPECT_EQ (engine.preDelay.getLength(), 3405);
    EXPECT_EQ (engine.preDelay.getLine().getIndex(), 0);
    EXPECT_TRUE (isSilent (engine.preDelay.getLine()));
    EXPECT_FALSE (isSilent (engine.diffusers[0].getLine())) << "only the pre-delay is emptied";
}

TEST (DigitalReverbEngine, ExtremeSettingsStayFiniteAndDecayWithFlushToZero)
{
    struct Case { const char* name; Settings settings; int secondsToFall60dB; };
    // Settings fields in order: low-pass, high-pass, decay, damping, pre-delay, early level,
    // diffusion, room size, level. The last number is how many seconds of silence follow one
    // second of noise.
    const Case table[] = {
        { "longest: everything at 1, no high-pass, no damping", { 1, 0, 1, 0, 1, 1, 1, 1, 1 }, 60 },
        { "dark and long: full damping", { 1, 0, 1, 1, 1, 1, 1, 1, 1 }, 60 },
        { "small, bright, full decay", { 1, 0, 1, 0, 0, 1, 1, 0, 1 }, 10 },
        { "everything at 0 but the filters and level", { 1, 0, 0, 0, 0, 0, 0, 0, 1 }, 5 },
        { "pair defaults", { 100.0f / 127, 20.0f / 127, 64.0f / 127, 64.0f / 127, 64.0f / 127, 64.0f / 127,
                             64.0f / 127, 64.0f / 127, 32.0f / 127 }, 10 },
    };

    // Held for the whole test, so the tails decay into zeros rather than denormals.
    const lorvaneq::testing::ScopedFlushToZero flushToZero;
    for (float rate : rates)
    {
        for (const auto& c : table)
        {
            SCOPED_TRACE (std::to_string ((int) rate) + " Hz, " + c.name);
            DigitalReverbEngine engine (rate);
            c.settings.applyTo (engine);

            // One second, counted in frames.
            const int second = (int) rate;
            runNoise (engine, second);

            double firstSecondEnergy = 0.0, lastSecondEnergy = 0.0;
            float peak = 0.0f;
            for (int s = 0; s < c.secondsToFall60dB; ++s)
            {
                double energy = 0.0;
                for (int i = 0; i < second; ++i)
                {
                    float left = 0.0f, right = 0.0f;
                    engine.process (left, right);
                    ASSERT_TRUE (std::isfinite (left) && std::isfinite (right)) << "second " << s;
                    peak = std::max ({ peak, std::abs (left), std::abs (right) });
                    // Energy is summed in double across both channels.
                    energy += (double) left * left + (double) right * right;
                }
                if (s == 0)
                    firstSecondEnergy = energy;
                lastSecondEnergy = energy;
            }
            // The noise must leave a tail worth measuring.
            EXPECT_GT (firstSecondEnergy, 0.0);
            // A peak below 20 rules out runaway gain, even in a tail that stays finite.
            EXPECT_LT (peak, 20.0f);
            // The last second must carry under a millionth of the first second's energy, that is,
            // 60 dB less.
            EXPECT_LT (lastSecondEnergy, firstSecondEnergy * 1e-6);
        }
    }
}

TEST (DigitalReverbEngine, ClearSilencesTheLinesAndLeavesTheRest)
{
    for (float rate : rates)
    {
        DigitalReverbEngine engine (rate);
        // Settings that leave every state non-zero after a second of noise.
        Settings { 0.9f, 0.1f, 0.8f, 0.6f, 0.3f, 0.9f, 0.6f, 0.7f, 0.5f }.applyTo (engine);
        runNoise (engine, (int) rate);

        // A copy to compare against. Each CircularBuffer copy owns its own block, so clearing the
        // engine leaves the copy's lines as they were.
        DigitalReverbEngine before = engine;
        // The branch damping states hold sound before clear, so finding them unchanged afterwards
        // means something.
        ASSERT_NE (before.branchDamping1.state, 0.0f);
        ASSERT_NE (before.branchDamping2.state, 0.0f);
        engine.clear();

        for (auto& [name, record] : allpassRecords (engine))
        {
            EXPECT_EQ (record->getLine().getIndex(), 0) << name;
            EXPECT_TRUE (isSilent (record->getLine())) << name;
        }
        for (auto& line : engine.ringDelays)
        {
            EXPECT_EQ (line.getLine().getIndex(), 0);
            EXPECT_TRUE (isSilent (line.getLine()));
        }
        for (auto* filter : { &engine.highPass, &engine.lowPass })
        {
            EXPECT_EQ (filter->low, 0.0f);
            EXPECT_EQ (filter->band, 0.0f);
            EXPECT_EQ (filter->high, 0.0f);
        }
        for (auto& damping : engine.ringDamping)
            EXPECT_EQ (damping.state, 0.0f);

        // These states, the LFO phases, the envelope, every length and every setting all survive
        // clear.
        EXPECT_EQ (engine.branchDamping1.state, before.branchDamping1.state);
        EXPECT_EQ (engine.branchDamping2.state, before.branchDamping2.state);
        EXPECT_EQ (engine.lfo1.phase, before.lfo1.phase);
        EXPECT_EQ (engine.lfo2.phase, before.lfo2.phase);
        EXPECT_EQ (engine.outputEnvelope.envelope, before.outputEnvelope.envelope);
        EXPECT_EQ (engine.outputEnvelope.meterLevel, before.outputEnvelope.meterLevel);
        EXPECT_EQ (allLengths (engine), allLengths (before));
        EXPECT_EQ (allSettings (engine), allSettings (before));

        // The two branch damping states still hold sound: with silence in, the first
        // frame out is exactly what those states give through the early level, and
        // nothing comes from the emptied lines.
        const auto residue = [&before] (const DampingFilter& damping) {
            // EXPECT_EQ compares exactly, so this expression must give the very float the engine
            // computes from those two states.
            return ((damping.stateWeight * damping.state + damping.inputWeight * 0.0f) * before.earlyLevel)
                   * before.outputLevel;
        };
        float left = 0.0f, right = 0.0f;
        engine.process (left, right);
        // Shows the residue is real: the left branch state still gives a non-zero output.
        EXPECT_NE (left, 0.0f);
        EXPECT_EQ (left, residue (before.branchDamping1));
        EXPECT_EQ (right, residue (before.branchDamping2));
    }
}

TEST (DigitalReverbEngine, SettersNeverReallocateAnyLine)
{
    // Includes values far outside 0..1, both infinities and NaN.
    const float values[] = { 0.0f, 1.0f, 0.5f, 1.0f / 127, -1.0f, 2.0f, -1e9f, 1e9f, INFINITY, -INFINITY, NAN };
    using Setter = void (DigitalReverbEngine::*) (float) noexcept;
    // All nine setters, each tried with every value in turn.
    const Setter setters[] = { &DigitalReverbEngine::setLowPass, &DigitalReverbEngine::setHighPass,
                               &DigitalReverbEngine::setDecay, &DigitalReverbEngine::setDamping,
                               &DigitalReverbEngine::setPreDelay, &DigitalReverbEngine::setEarlyLevel,
                               &DigitalReverbEngine::setDiffusion, &DigitalReverbEngine::setRoomSize,
                               &DigitalReverbEngine::setLevel };

    for (float rate : rates)
    {
        DigitalReverbEngine engine (rate);
        struct Storage { const float* data; size_t capacity; };
        // The buffer address and capacity of every line: the allpass records in their helper's
        // order, then the ring delays.
        const auto storage = [&engine] {
            std::vector<Storage> all;
            for (auto& [name, record] : allpassRecords (engine))
                all.push_back ({ record->getLine().getData(), record->getLine().getCapacity() });
            for (auto& line : engine.ringDelays)
                all.push_back ({ line.getLine().getData(), line.getLine().getCapacity() });
            return all;
        };
        const auto before = storage();

        for (auto setter : setters)
        {
            for (float b : values)
            {
                (engine.*setter) (b);
                const auto after = storage();
                for (size_t i = 0; i < before.size(); ++i)
                {
                    // A moved block or a changed capacity would mean the setter reallocated.
                    ASSERT_EQ (after[i].data, before[i].data) << rate << " Hz, line " << i << ", b = " << b;
                    ASSERT_EQ (after[i].capacity, before[i].capacity) << rate << " Hz, line " << i << ", b = " << b;
                }
            }
        }

        // Outside 0..1 the length setters hold the nearest end of the range.
        engine.setRoomSize (7.0f);
        // 7 must give the same length as 1, and -3 the same as 0.
        const int largestA1 = engine.ringAllpasses[0].getLength();
        engine.setRoomSize (1.0f);
        EXPECT_EQ (engine.ringAllpasses[0].getLength(), largestA1);
        engine.setPreDelay (-3.0f);
        const int shortestPreDelay = engine.preDelay.getLength();
        engine.setPreDelay (0.0f);
        EXPECT_EQ (engine.preDelay.getLength(), shortestPreDelay);
    }
}

TEST (DigitalReverbEngine, RandomSetterCallsBetweenFramesKeepEveryLineInBounds)
{
    // With b inside 0..1 the output must stay finite; outside it only memory safety counts.
    struct Case { const char* name; float lowest; float highest; bool outputStaysFinite; };
    const Case table[] = { { "inside 0..1", 0.0f, 1.0f, true }, { "outside 0..1", -4.0f, 5.0f, false } };

    for (float rate : rates)
    {
        for (const auto& c : table)
        {
            SCOPED_TRACE (std::to_string ((int) rate) + " Hz, b " + c.name);
            DigitalReverbEngine engine (rate);
            // Fixed seed, so a failure repeats at the same frame.
            std::mt19937 random (7);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
            std::uniform_real_distribution<float> value (c.lowest, c.highest);
            // Twelve outcomes: nine setters, clear, and two that change nothing.
            std::uniform_int_distribution<int> pick (0, 11);

            for (int frame = 0; frame < 200000; ++frame)
            {
                // A change every seventh frame, so the lines run with each setting before the next
                // change.
                if (frame % 7 == 0)
                {
                    const float b = value (random);
                    switch (pick (random))
                    {
                        case 0: engine.setLowPass (b); break;
                        case 1: engine.setHighPass (b); break;
                        case 2: engine.setDecay (b); break;
                        case 3: engine.setDamping (b); break;
                        case 4: engine.setPreDelay (b); break;
                        case 5: engine.setEarlyLevel (b); break;
                        case 6: engine.setDiffusion (b); break;
                        case 7: engine.setRoomSize (b); break;
                        case 8: engine.setLevel (b); break;
                        // clear is mixed in among the setter calls.
                        case 9: engine.clear(); break;
                        default: break; // a frame without a change
                    }
                    for (auto& [name, record] : allpassRecords (engine))
                    {
                        // Every line keeps a length of at least 1, an index inside that length,
                        // and a buffer of exactly length + 10.
                        ASSERT_GE (record->getLength(), 1) << name << ", frame " << frame;
                        ASSERT_LT (record->getLine().getIndex(), record->getLength()) << name << ", frame " << frame;
                        ASSERT_EQ ((size_t) record->getLine().getSize(), (size_t) record->getLength() + 10) << name << ", frame " << frame;
                    }
                }
                float left = noise (random), right = noise (random);
                engine.process (left, right);
                // Outside 0..1 the output may overflow, so only the bounds checked above must
                // hold.
                if (c.outputStaysFinite)
                {
                    ASSERT_TRUE (std::isfinite (left) && std::isfinite (right)) << "frame " << frame;
                }
            }

        }
    }
}
