#pragma once

#include <cmath>

namespace lorvaneq
{

// Peak follower behind a level meter: instant attack, 500 ms release to 1 %.
class LevelFollower
{
public:
    float envelope = 0.0f;
    float attackCoefficient = 0.0f;  // for an attack of 0 ms
    float releaseCoefficient = 0.0f; // for a release of 500 ms
    float meterLevel = 0.0f;         // copy of the envelope after each update

    // The coefficient with which an unfed level falls to 1 % in the given time.
    static float coefficientFor (float sampleRate, float milliseconds) noexcept
    {
        if (milliseconds <= 0.0f)
            return 0.0f;
        return std::exp (std::log (0.01f) / ((sampleRate * milliseconds) * 0.001f));
    }

    // Sets the attack (0 ms) and release (500 ms) coefficients for a rate.
    void setSampleRate (float sampleRate) noexcept
    {
        attackCoefficient = coefficientFor (sampleRate, 0.0f);
        releaseCoefficient = coefficientFor (sampleRate, 500.0f);
    }

    // Follows one magnitude sample.
    inline void update (float magnitude) noexcept
    {
        const float coefficient = magnitude > envelope ? attackCoefficient : releaseCoefficient;
        envelope = (envelope - magnitude) * coefficient + magnitude;
        meterLevel = envelope;
    }
};

} // namespace lorvaneq
