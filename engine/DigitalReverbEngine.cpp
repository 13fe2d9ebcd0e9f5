/*
 * Renders one stereo frame per process() call: the two inputs are summed to mono and band-limited
 * by a high-pass and a low-pass state-variable filter. The result feeds an early-reflection
 * network of two cross-coupled branches and a tail: a pre-delay, four diffusing allpasses and a
 * ring of four stages that feed one another. The left output mixes ring stage A with branch 1, and
 * the right mixes stage C with branch 2. The constructor reserves each line whose length a setter
 * changes at the longest length that setter allows, so setPreDelay() and setRoomSize() resize
 * within storage that is already there.
 */
#include "DigitalReverbEngine.h"

#include <cmath>

namespace lorvaneq
{

namespace
{
    // Main-path line lengths in seconds.
    constexpr float preDelayStartSeconds = 0.0196f;
    constexpr float diffuserSeconds[4] = { 0.0047f, 0.0068f, 0.0101f, 0.0136f };
    constexpr float ringAllpassSeconds[8] = { 0.0381f, 0.0534f, 0.044f, 0.0409f,   // A1 A2 B1 B2
                                              0.0482f, 0.0604f, 0.0388f, 0.0421f }; // C1 C2 D1 D2
    constexpr float ringDelaySeconds[4] = { 0.1086f, 0.0898f, 0.1213f, 0.1356f };

    // The early network is tuned in samples at 32,768 Hz.
    constexpr float earlyScale = 0.000030517578125f; // 2^-15
    constexpr float earlyAllpassSamples[2] = { 123.0f, 245.0f };
    constexpr float branchAllpassSamples[2] = { 1975.0f, 2156.0f };
    constexpr float branchDelaySamples[2] = { 3123.0f, 2945.0f };
    constexpr float branchRoomScale = 0.65f;

    // Starting values, as for decay 0.7, damping 0.5, diffusion 0.7, level 0.25, early 0.5.
    constexpr float startOutputLevel = 0.0625f;
    constexpr float startRingDecay = 0.734f;
    constexpr float startCrossFeedback = 0.245f;
    constexpr float startRingDampingWeight = 0.475f;
    constexpr float startBranchDampingWeight = 0.38f;
    constexpr float startDiffusion = 0.7f;
    constexpr float startRoomSize = 0.5f;
    constexpr float startHighPassFraction = 0.010000001f; // of the quarter rate
    constexpr float startLowPassFraction = 0.7f;
    constexpr float startEarlyLevel = 0.75f;

    constexpr float earlyIntoTail = 0.1f;  // share of the early network fed to the pre-delay
    constexpr float behindRadians = 0.25f; // second read of each oscillator

    // Float to int, toward zero.
    inline int truncToInt (float x) noexcept { return static_cast<int> (x); }

    // Keeps a length-setting parameter inside 0..1 (NaN reads 0), so lengths never
    // exceed what the constructor reserved.
    inline float clampUnit (float b) noexcept
    {
        if (! (b > 0.0f))
            return 0.0f;
        return b < 1.0f ? b : 1.0f;
    }

    // At 48 kHz the first diffuser gets truncToInt(48000 * 0.0047) = 225 samples.
    inline int mainLength (float rate, float seconds) noexcept { return truncToInt (rate * seconds); }

    inline int earlyLength (float rate, float samplesAt32k) noexcept
    {
        // At 48 kHz the scale is 1.46484375 samples per tuned sample, so the 123-sample allpass
        // becomes 180.
        return truncToInt ((rate * earlyScale) * samplesAt32k);
    }

    // Scales the room-dependent lengths: 0.25 at b = 0, 1.0 at b = 0.5 (the starting room, where
    // ring allpasses keep their listed lengths) and 3.25 at b = 1, the size the constructor
    // reserves for.
    inline float roomFactor (float b) noexcept { return (b * b) * 3.0f + 0.25f; }

    inline int ringAllpassLength (float rate, float k, float seconds) noexcept
    {
        return truncToInt ((k * rate) * seconds);
    }

    inline int branchAllpassLength (float rate, float k, float samplesAt32k) noexcept
    {
        // With room factor 1 at 48 kHz, the 1975-sample branch allpass becomes 1880 samples; with
        // 3.25 (the reserve) it becomes 6111.
        return truncToInt ((((rate * earlyScale) * k) * branchRoomScale) * samplesAt32k);
    }

    inline int preDelayLength (float rate, float b) noexcept
    {
        // Quadratic in b: 0.01 s at b = 0, 0.25 s at b = 1 (12000 samples at 48 kHz).
        return truncToInt (((b * 0.24f) * b + 0.01f) * rate);
    }

    // Cut-off at fraction * rate / 4, as a Chamberlin tuning value.
    inline float filterCoefficient (float fraction, float quarterRate, float samplePeriod) noexcept
    {
        // The rate cancels: the result is about the fraction itself, so a fraction of 0.7 gives a
        // coefficient near 0.7 at any sample rate.
        return ((fraction * quarterRate) * samplePeriod) * 4.0f;
    }
} // namespace

DigitalReverbEngine::DigitalReverbEngine (float rate)
    : sampleRate (rate),
      quarterRate (rate * 0.25f),
      outputLevel (startOutputLevel),
      ringDecay (startRingDecay),
      lfo1 (rate, 0.5f, 0.0035f),
      lfo2 (rate, 0.5f, 0.003f),
      highPass (rate),
      lowPass (rate),
      earlyLevel (startEarlyLevel),
      crossFeedback (startCrossFeedback)
{
    lfo1.phaseIncrement = lfo1.samplePeriod * 8.16814f;   // 2 pi * 1.3 Hz
    lfo2.phaseIncrement = lfo2.samplePeriod * 11.309733f; // 2 pi * 1.8 Hz

    // The lines whose length a parameter changes get their longest length now.
    const float largestRoom = roomFactor (1.0f);
    // Pre-delay and room-dependent lengths are reserved at b = 1; every later setLength() on these
    // lines stays inside the reservation.
    preDelay.reserve (preDelayLength (rate, 1.0f));
    for (int i = 0; i < 8; ++i)
        ringAllpasses[(size_t) i].reserve (ringAllpassLength (rate, largestRoom, ringAllpassSeconds[i]));
    branchAllpass1.reserve (branchAllpassLength (rate, largestRoom, branchAllpassSamples[0]));
    branchAllpass2.reserve (branchAllpassLength (rate, largestRoom, branchAllpassSamples[1]));

    for (int i = 0; i < 4; ++i)
        diffusers[(size_t) i].setLength (mainLength (rate, diffuserSeconds[i]));
    for (int i = 0; i < 8; ++i)
        ringAllpasses[(size_t) i].setLength (mainLength (rate, ringAllpassSeconds[i]));
    for (int i = 0; i < ringStages; ++i)
        ringDelays[(size_t) i].setLength (mainLength (rate, ringDelaySeconds[i]));
    earlyAllpass1.setLength (earlyLength (rate, earlyAllpassSamples[0]));
    earlyAllpass2.setLength (earlyLength (rate, earlyAllpassSamples[1]));
    // These two lengths are replaced by setRoomSize() below, which applies the branch room scale.
    branchAllpass1.setLength (earlyLength (rate, branchAllpassSamples[0]));
    branchAllpass2.setLength (earlyLength (rate, branchAllpassSamples[1]));
    branchDelay1.setLength (earlyLength (rate, branchDelaySamples[0]));
    branchDelay2.setLength (earlyLength (rate, branchDelaySamples[1]));

    for (auto& damping : ringDamping)
        damping.setWeights (startRingDampingWeight);
    branchDamping1.setWeights (startBranchDampingWeight);
    branchDamping2.setWeights (startBranchDampingWeight);

    setDiffusion (startDiffusion);
    // 0.0196 s is what setPreDelay(0.2) yields (0.24 * 0.04 + 0.01), up to one sample of rounding.
    preDelay.setLength (mainLength (rate, preDelayStartSeconds));
    // Runs after the fixed lengths, so that the ring and branch allpasses end at the lengths of
    // room size 0.5.
    setRoomSize (startRoomSize);

    highPass.coefficient = filterCoefficient (startHighPassFraction, quarterRate, highPass.samplePeriod);
    lowPass.coefficient = filterCoefficient (startLowPassFraction, quarterRate, lowPass.samplePeriod);

    outputEnvelope.setSampleRate (rate);
}

inline float DigitalReverbEngine::processRingStage (int stage, float m, float diffused) noexcept
{
    // Stage 0 reads stage 3's line, which closes the ring.
    const int previous = (stage + ringStages - 1) % ringStages;
    // The previous stage's index points at its oldest sample: it is written after this read.
    float s = ringDelays[(size_t) previous].readModulated (m) * ringDecay + diffused;
    s = ringAllpasses[(size_t) (2 * stage)].processAllpass (s);
    s = ringAllpasses[(size_t) (2 * stage + 1)].processAllpass (s);
    const float out = ringDamping[(size_t) stage].process (s);
    ringDelays[(size_t) stage].write (out);
    return out;
}

void DigitalReverbEngine::process (float& left, float& right) noexcept
{
    const float m1 = lfo1.tick();
    const float m1Behind = lfo1.valueBehind (behindRadians);
    const float m2 = lfo2.tick();
    const float m2Behind = lfo2.valueBehind (behindRadians);

    // The filters keep their outputs as state; only the high-pass band of the sum reaches the
    // low-pass.
    highPass.process (left + right);
    lowPass.process (highPass.high);
    const float input = lowPass.low;

    // Early reflections. Each branch reads the other branch's delay at its index,
    // which for branch 2 is the sample branch 1 has just made the oldest.
    const float early = earlyAllpass2.processAllpass (earlyAllpass1.processAllpass (input));

    // crossFeedback couples the branches: each branch's delayed output returns into the other
    // branch's allpass.
    float t = branchAllpass1.processAllpass (branchDelay2.read() * crossFeedback + early);
    t = branchDamping1.process (t);
    branchDelay1.write (t);
    branchDelay1.advance();

    float u = branchAllpass2.processAllpass (branchDelay1.read() * crossFeedback + early);
    u = branchDamping2.process (u);
    branchDelay2.write (u);
    branchDelay2.advance();

    // Scaled only after the delays were written, so earlyLevel sets the branches' share of the
    // output and of the pre-delay feed without changing their feedback.
    t = t * earlyLevel;
    u = u * earlyLevel;

    // Pre-delay: write, advance, then read the oldest sample (written length - 1 frames ago).
    preDelay.write ((u + t) * earlyIntoTail + input);
    preDelay.advance();
    const float delayed = preDelay.read();

    float diffused = delayed;
    for (auto& diffuser : diffusers)
        diffused = diffuser.processAllpass (diffused);

    // Stages B and D add nothing to the outputs directly; they write lines that the next stages
    // read. Each pair shares one oscillator, read a quarter radian apart.
    const float outA = processRingStage (0, m1, diffused);
    processRingStage (1, m1Behind, diffused);
    const float outC = processRingStage (2, m2, diffused);
    processRingStage (3, m2Behind, diffused);

    right = (outC + u) * outputLevel;
    left = (outA + t) * outputLevel;

    // Fed the magnitude of the mono sum after the output level has been applied.
    outputEnvelope.update (std::abs (right + left));
}

// Silences the audio history only; line lengths, gains and filter coefficients stay as the setters
// left them.
void DigitalReverbEngine::clear() noexcept
{
    preDelay.clear();
    for (auto& diffuser : diffusers)
        diffuser.clear();
    for (auto& allpass : ringAllpasses)
        allpass.clear();
    earlyAllpass1.clear();
    earlyAllpass2.clear();
    branchAllpass1.clear();
    branchAllpass2.clear();
    branchDelay1.clear();
    branchDelay2.clear();

    for (auto& line : ringDelays)
        line.reset();

    highPass.clear();
    lowPass.clear();

    for (auto& damping : ringDamping)
        damping.state = 0.0f;
}

void DigitalReverbEngine::setLowPass (float b) noexcept
{
    lowPass.coefficient = filterCoefficient (b, quarterRate, lowPass.samplePeriod);
}

void DigitalReverbEngine::setHighPass (float b) noexcept
{
    // Squared, so b = 0.1 gives a fraction of 0.01: a 120 Hz cut-off at 48 kHz.
    highPass.coefficient = filterCoefficient (b * b, quarterRate, highPass.samplePeriod);
}

void DigitalReverbEngine::setDecay (float b) noexcept
{
    // At b = 0.7 these give 0.245 and 0.734, the starting values.
    crossFeedback = b * 0.35f;
    ringDecay = b * 0.62f + 0.3f;
}

void DigitalReverbEngine::setDamping (float b) noexcept
{
    const float ringWeight = b * 0.95f;
    // The branches get 80% of the ring's weight: 0.38 against 0.475 at b = 0.5.
    const float branchWeight = (b * 0.95f) * 0.8f;
    for (auto& damping : ringDamping)
        damping.setWeights (ringWeight);
    branchDamping1.setWeights (branchWeight);
    branchDamping2.setWeights (branchWeight);
}

void DigitalReverbEngine::setPreDelay (float b) noexcept
{
    // AllpassDelay::setLength() empties the line, so moving the pre-delay drops the audio it held.
    preDelay.setLength (preDelayLength (sampleRate, clampUnit (b)));
}

void DigitalReverbEngine::setEarlyLevel (float b) noexcept
{
    earlyLevel = b * 1.5f;
}

void DigitalReverbEngine::setDiffusion (float b) noexcept
{
    // At b = 0.7 the diffusers get about 0.596, and the ring allpasses, always 0.1 higher, get
    // about 0.696. b is not clamped here.
    const float diffuserGain = std::pow (b, 0.5f) * 0.7f + 0.01f;
    for (auto& diffuser : diffusers)
        diffuser.gain = diffuserGain;
    for (auto& allpass : ringAllpasses)
        allpass.gain = diffuserGain + 0.1f;
}

void DigitalReverbEngine::setRoomSize (float b) noexcept
{
    // As with the pre-delay, resizing empties the ring and branch allpasses, while the ring delays
    // and branch delays keep their contents.
    const float k = roomFactor (clampUnit (b));
    for (int i = 0; i < 8; ++i)
        ringAllpasses[(size_t) i].setLength (ringAllpassLength (sampleRate, k, ringAllpassSeconds[i]));
    branchAllpass1.setLength (branchAllpassLength (sampleRate, k, branchAllpassSamples[0]));
    branchAllpass2.setLength (branchAllpassLength (sampleRate, k, branchAllpassSamples[1]));
}

void DigitalReverbEngine::setLevel (float b) noexcept
{
    // Squared, so b = 0.25 gives the starting level of 0.0625.
    outputLevel = b * b;
}

} // namespace lorvaneq
