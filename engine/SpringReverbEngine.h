#pragma once

#include "ChamberlinFilter.h"
#include "FloatTanh.h"
#include "GainSmoother.h"
#include "LevelFollower.h"
#include "ModulatedDelay.h"
#include "Lanes.h"
#include "ResonantLowpass.h"
#include "SpringGroup.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace lorvaneq
{

// Spring-tank model. The stereo input is summed to mono and driven through sixteen
// lowpass-feedback combs in four groups of four; the difference signals of the first
// three groups modulate the signal that drives the later ones. The mix is saturated,
// filtered and levelled, and the right channel is the left one through a short
// modulated delay. A kick adds the sound of a struck tank (a filtered click, chaotic
// noise and a 75 ms comb under a rise-and-fall envelope).
//
// All memory is allocated by the constructor; process(), kick(), clear() and the
// setters never allocate, lock or call the system. The engine takes no lock: its owner
// keeps every call from overlapping a frame in progress.
// Parameter setters take b = value / 127, from 0 to 1.
class SpringReverbEngine
{
public:
    static constexpr int numUnits = 16;
    static constexpr int numGroups = numUnits / SpringGroup::units;

    // The sixteen units in four groups of four; unit i is lane i % 4 of group i / 4.
    std::array<SpringGroup, numGroups> groups;
    ResonantLowpass inputFilter;   // subtracted from the input: a high-pass
    ResonantLowpass outputFilter;  // on the saturated mix
    ResonantLowpass timbreFilterA; // on group 2's difference signal
    ResonantLowpass timbreFilterB; // on group 3's difference signal
    float dispersionGain = 0.0f;   // gain of group 1's difference signal
    float sampleRate;              // Hz, the rate the engine is built for
    GainSmoother level;            // output level
    LevelFollower outputEnvelope;  // output magnitude; its meterLevel is the spring meter
    ModulatedDelay stereoLine;     // derives the right channel, trunc(rate * 0.05) samples
    GainSmoother width;            // stereo width, 0 .. 0.99 of the stereo line
    float lastOutput = 0.0f;       // previous frame's filtered output, before the level
    float feedbackGain = 0.0f;     // gain of lastOutput back into the input

    // Exciter.
    float noiseAmount = 0.0f;      // gain of the chaotic noise
    float exciterLevel = 0.0f;     // linear envelope
    float exciterRate;             // Hz, used by kick()
    float riseStep = 0.0f;         // envelope step per frame while rising
    float fallStep = 0.0f;         // envelope step per frame while falling
    float peak = 1.0f;             // level at which the envelope turns to falling
    int exciterStage = 0;          // 0 idle, 1 rising, 2 falling
    double noiseState = 19.19191919191919; // chaotic map state, in [19, 20) after the first frame
    ChamberlinFilter exciterFilter; // 250 Hz; its high output is the click
    CircularBuffer comb;           // 75 ms, wrapping at its length; one sample more is held
    float combFeedback = 0.0f;

    // Builds the tank for a rate in Hz, with every parameter at b = 0.5 except the width,
    // whose target stays 0 until setWidth(). Allocates all delay memory.
    explicit SpringReverbEngine (float sampleRate);

    // One frame: the spring sound alone to both channels (the right one through the stereo line).
    inline void process (float& left, float& right) noexcept;

    // Silences the unit loops, the four resonant filters and the stereo line. The exciter,
    // the smoothers, the meter and the loop low-pass states carry on.
    void clear() noexcept;

    // Strikes the tank with a strength 0 < g <= 1 (note velocity / 127); restarts the envelope.
    void kick (float strength) noexcept;

    void setLowPass (float b) noexcept;   // output filter cut-off
    void setHighPass (float b) noexcept;  // input high-pass cut-off
    void setDecay (float b) noexcept;     // unit loop gains and output-to-input feedback
    void setDamping (float b) noexcept;   // unit loop low-pass
    void setTension (float b) noexcept;   // unit loop lengths, 90 % (b = 0) to 10 % (b = 1)
    void setTimbre (float b) noexcept;    // timbre filter cut-offs
    void setDispersion (float b) noexcept; // gain of group 1's difference signal
    void setWidth (float b) noexcept;     // stereo width target
    void setLevel (float b) noexcept;     // output level target

private:
    inline float nextExciterEnvelope() noexcept;
    inline float nextNoise() noexcept;
};

// The envelope e for this frame: the linear level squared while rising or falling, else 0.
inline float SpringReverbEngine::nextExciterEnvelope() noexcept
{
    switch (exciterStage)
    {
        case 1:
            exciterLevel = exciterLevel + riseStep;
            if (exciterLevel < peak)
                return exciterLevel * exciterLevel;
            exciterStage = 2; // past the peak: fall in this same frame
            [[fallthrough]];
        case 2:
            exciterLevel = exciterLevel - fallStep;
            if (exciterLevel > 0.0f)
                return exciterLevel * exciterLevel;
            exciterStage = 0; // the level stays at or below 0 until the next kick
            return 0.0f;
        default:
            return 0.0f;
    }
}

// One value of the chaotic noise, -1 .. 1. The map x -> frac(x * x) + 19 runs in double
// precision: in single precision the fraction of x * x (about 380) keeps only some 15 bits.
inline float SpringReverbEngine::nextNoise() noexcept
{
    const double square = noiseState * noiseState;
    const double fraction = square - static_cast<double> (static_cast<int> (square));
    noiseState = fraction + 19.0;
    return static_cast<float> ((fraction - 0.5) * 2.0);
}

namespace springDetail
{
    // ((y0 - y1) + y2) - y3 of a group's four outputs.
    inline float alternatingSum (Float4 y) noexcept
    {
        alignas (16) float lanes[4];
        y.store (lanes);
        return ((lanes[0] - lanes[1]) + lanes[2]) - lanes[3];
    }

    // ((y0 + y1) - y2) - y3 of a group's four outputs.
    inline float pairDifference (Float4 y) noexcept
    {
        alignas (16) float lanes[4];
        y.store (lanes);
        return ((lanes[0] + lanes[1]) - lanes[2]) - lanes[3];
    }
}

inline void SpringReverbEngine::process (float& left, float& right) noexcept
{
    // Mono input with the output fed back, then the input high-pass.
    float x = (left + right) * 0.025f + feedbackGain * lastOutput;
    x = x - inputFilter.process (x);

    // Exciter: click plus envelope-shaped noise, through the 75 ms comb.
    const float envelope = nextExciterEnvelope();
    exciterFilter.process (envelope);
    float h = exciterFilter.high;
    const float noise = nextNoise();
    h = (noise * envelope) * noiseAmount + h;
    const float combOut = comb.read();
    comb.write (combOut * combFeedback + h);
    comb.advance();
    x = x + (combOut + h) * 0.075f;

    // The tank. Each group's difference signal modulates the drive of the groups after it.
    const float g1 = springDetail::alternatingSum (groups[0].process (x)) * dispersionGain;
    x = x * (g1 + 1.0f);
    const float g2 = timbreFilterA.process (springDetail::alternatingSum (groups[1].process (x)));
    x = x * (g2 + 1.0f);
    const float g3 = timbreFilterB.process (springDetail::alternatingSum (groups[2].process (x)));
    const float x4 = ((g2 + g1) + g3) + x;
    const float s4 = springDetail::pairDifference (groups[3].process (x4));

    const float mix = ((0.5f * g2 + g1) + 0.5f * g3) + s4;
    const float saturated = floatTanh (mix); // tanh in double precision, rounded to float

    float out = outputFilter.process (saturated);
    lastOutput = out;
    out = out * level.update();
    outputEnvelope.update (std::abs (out));
    left = out;

    // The stereo line advances before it is written, so the read is relative to the newest sample.
    stereoLine.advance();
    stereoLine.writeInPlace (out);
    right = stereoLine.readModulated (width.update());
}

} // namespace lorvaneq
