#pragma once

namespace lorvaneq
{

// One-pole smoother for parameter-driven gains (time constant about 100 samples).
// The 1e-6 bias keeps the value off denormals, so it settles near, never at, the target.
class GainSmoother
{
public:
    float target = 0.0f;
    float value = 0.0f;
    float keep = 0.99f;
    float take = 1.0f - 0.99f; // 0.0099999905 in single precision

    // Moves the value one step toward the target and returns it.
    inline float update() noexcept
    {
        value = (value + 1e-6f) * keep + take * target;
        return value;
    }
};

} // namespace lorvaneq
