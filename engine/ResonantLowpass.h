#pragma once

namespace lorvaneq
{

// Two-pole resonant low-pass. A constant 1e-8 rides on every input so the
// states never decay into denormal numbers.
class ResonantLowpass
{
public:
    float coefficient = 0.0f; // c, 0..1
    float resonance = 0.0f;   // k = r / (1 - c) + r
    float state1 = 0.0f;
    float state2 = 0.0f;      // the output

    // Sets c and derives k from the resonance base r.
    void setCutoff (float c, float r) noexcept
    {
        coefficient = c;
        resonance = r / (1.0f - c) + r;
    }

    // One step; returns the new output.
    inline float process (float x) noexcept
    {
        state1 = ((state1 - state2) * resonance + ((x + 1e-8f) - state1)) * coefficient + state1;
        state2 = (state1 - state2) * coefficient + state2;
        return state2;
    }

    // Zeroes both states.
    void clear() noexcept
    {
        state1 = 0.0f;
        state2 = 0.0f;
    }
};

} // namespace lorvaneq
