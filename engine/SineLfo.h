#pragma once

#include <cmath>
#include <cstddef>

namespace lorvaneq
{

// A sine oscillator read from a 512-entry table with linear interpolation.
// The table holds offset + depth * sin(angle), so the output needs no scaling.
class SineLfo
{
public:
    static constexpr float twoPi = 6.2831855f; // single-precision 2*pi

    float samplePeriod;                  // 1 / sample rate
    float tableScale = 81.4873275756836f; // table entries per radian, 512 / (2*pi)
    float tableStep = 0.012271847f;       // radians per table entry, 2*pi / 512
    float phase = 0.0f;                   // radians, 0 .. 2*pi
    float phaseIncrement = 0.0f;          // radians per sample; set by the owner
    float table[514];                     // 512 entries and two guard copies of entry 0
    float steps[513];                     // table[i + 1] - table[i], the rise to the next entry

    // Builds the table for the given offset and depth.
    SineLfo (float sampleRate, float offset, float depth)
        : samplePeriod (1.0f / sampleRate)
    {
        for (int i = 0; i < 512; ++i)
        {
            const float angle = static_cast<float> (i) * tableStep;
            table[i] = static_cast<float> (static_cast<double> (offset)
                                           + static_cast<double> (depth) * std::sin (static_cast<double> (angle)));
        }
        table[512] = table[0];
        table[513] = table[0];
        for (int i = 0; i < 513; ++i)
            steps[i] = table[i + 1] - table[i];
    }

    // Advances the phase one sample and returns the value there.
    inline float tick() noexcept
    {
        phase = phase + phaseIncrement;
        if (phase > twoPi)
            phase = phase - twoPi;
        return lookup (phase);
    }

    // The value delta radians behind the current phase; the phase does not move.
    inline float valueBehind (float delta) const noexcept
    {
        float p = phase - delta;
        if (p < 0.0f)
            p = p + twoPi;
        return lookup (p);
    }

private:
    inline float lookup (float angle) const noexcept
    {
        const float position = angle * tableScale;
        const auto i = static_cast<std::ptrdiff_t> (position);
        return steps[i] * (position - static_cast<float> (i)) + table[i];
    }
};

} // namespace lorvaneq
