#pragma once

#include "AllpassDelay.h"
#include "ChamberlinFilter.h"
#include "DampingFilter.h"
#include "LevelFollower.h"
#include "ModulatedDelay.h"
#include "SineLfo.h"

#include <array>

namespace lorvaneq
{

// Room reverb: the mono sum of a frame, band-limited, feeds an early-reflection
// network (two allpasses, then two cross-coupled branches) and a tail made of a
// pre-delay, four series diffusers and a ring of four stages, each reading the
// stage before it at a position swept by a slow sine.
//
// Threads: process() runs on the audio thread. The setters run on whichever
// thread changes a parameter; the owner keeps them (and clear()) apart from a
// running frame. Every delay line is allocated at construction for its longest
// possible length, so no setter allocates or frees memory.
class DigitalReverbEngine
{
public:
    // Ring allpasses in the order A1, A2, B1, B2, C1, C2, D1, D2: stage s owns 2s and 2s + 1.
    static constexpr int ringStages = 4;

    float sampleRate;   // Hz, the rate everything below is tuned for
    float quarterRate;  // sampleRate * 0.25
    float outputLevel;  // gain of both outputs
    float ringDecay;    // gain of the delayed signal entering each ring stage

    SineLfo lfo1; // sweeps the reads of stages A and B, 1.3 Hz
    SineLfo lfo2; // sweeps the reads of stages C and D, 1.8 Hz

    AllpassDelay preDelay;                           // plain delay of length - 1 frames
    std::array<AllpassDelay, 4> diffusers;           // in series
    std::array<AllpassDelay, 8> ringAllpasses;       // two per ring stage, see ringStages
    std::array<ModulatedDelay, ringStages> ringDelays;   // A, B, C, D
    std::array<DampingFilter, ringStages> ringDamping;   // A, B, C, D

    ChamberlinFilter highPass; // first input filter, its high output used
    ChamberlinFilter lowPass;  // second input filter, its low output used

    float earlyLevel;    // gain of the early network's two outputs
    float crossFeedback; // gain with which each branch's delay feeds the other branch

    AllpassDelay earlyAllpass1, earlyAllpass2;   // the early network's input allpasses
    AllpassDelay branchAllpass1, branchAllpass2; // one per branch; lengths follow the room size
    AllpassDelay branchDelay1, branchDelay2;     // plain delays, one per branch
    DampingFilter branchDamping1, branchDamping2;

    LevelFollower outputEnvelope; // follows |left + right| of the output; the digital meter

    // Builds every line at its longest possible length, then sets the starting
    // lengths and coefficients. Allocates; not for the audio thread.
    explicit DigitalReverbEngine (float sampleRate);

    // Runs one frame: reads the input pair and writes the reverb output over it.
    void process (float& left, float& right) noexcept;

    // Silences the delay lines, the input filters and the ring damping states.
    // Leaves the branch damping states, the oscillators, the meter, coefficients and lengths.
    void clear() noexcept;

    // Parameter operations, b from 0 to 1.
    void setLowPass (float b) noexcept;    // input low-pass cut-off, b * rate / 4
    void setHighPass (float b) noexcept;   // input high-pass cut-off, b * b * rate / 4
    void setDecay (float b) noexcept;      // ring decay and early cross-feedback
    void setDamping (float b) noexcept;    // the four ring and two branch damping filters
    void setPreDelay (float b) noexcept;   // 10 to 250 ms; empties the pre-delay line
    void setEarlyLevel (float b) noexcept; // early network output gain, 1.5 * b
    void setDiffusion (float b) noexcept;  // gains of the diffusers and the ring allpasses
    void setRoomSize (float b) noexcept;   // ring and branch allpass lengths; empties those ten lines
    void setLevel (float b) noexcept;      // output gain, b * b

private:
    // One ring stage: the previous stage's line read at modulation m, scaled and
    // added to the diffused input, through the stage's two allpasses and damping.
    inline float processRingStage (int stage, float m, float diffused) noexcept;
};

} // namespace lorvaneq
