#pragma once

namespace lorvaneq
{

// Chamberlin state-variable filter. The owner reads whichever output it needs.
class ChamberlinFilter
{
public:
    float samplePeriod;        // 1 / sample rate
    float coefficient = 0.0f;  // tuning f, set by the owner as (frequency * samplePeriod) * 4
    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;

    explicit ChamberlinFilter (float sampleRate) : samplePeriod (1.0f / sampleRate) {}

    // Updates low, band and high for one input sample.
    inline void process (float x) noexcept
    {
        low = coefficient * band + low;
        high = (x - low) - band;
        band = coefficient * high + band;
    }

    // Zeroes the three states.
    void clear() noexcept
    {
        low = 0.0f;
        band = 0.0f;
        high = 0.0f;
    }
};

} // namespace lorvaneq
