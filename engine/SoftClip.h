#pragma once

namespace lorvaneq
{

// The output stage's soft clip: the sample is scaled by 0.667 and clamped to
// +-1, then shaped by the cubic 1.5y - 0.5y^3. Slope 1.0005 at zero; reaches
// exactly +-1 for |s| >= 1/0.667 and never exceeds it.
inline float softClip (float sample) noexcept
{
    float y = sample * 0.667f;
    if (y > 1.0f)
        y = 1.0f;
    else if (y < -1.0f)
        y = -1.0f;
    return y * 1.5f - ((y * 0.5f) * y) * y;
}

} // namespace lorvaneq
