#pragma once

namespace lorvaneq
{

// One-pole low-pass: y = a * y[-1] + (1 - a) * x.
class DampingFilter
{
public:
    float state = 0.0f;        // last output
    float stateWeight = 0.0f;  // a
    float inputWeight = 0.0f;  // 1 - a, set together with a

    // Sets a and 1 - a.
    void setWeights (float a) noexcept
    {
        stateWeight = a;
        inputWeight = 1.0f - a;
    }

    // One low-pass step.
    inline float process (float x) noexcept
    {
        const float y = stateWeight * state + inputWeight * x;
        state = y;
        return y;
    }
};

} // namespace lorvaneq
