#pragma once

#include "SpringReverbEngine.h"

#include <pmmintrin.h>
#include <xmmintrin.h>

namespace lorvaneq::testing
{

// Sets or clears flush-to-zero and denormals-are-zero on this thread for the guard's
// lifetime, as a host's audio thread usually has them, and restores the previous mode.
class ScopedFlushToZero
{
public:
    explicit ScopedFlushToZero (bool on = true) : saved (_mm_getcsr())
    {
        constexpr unsigned int bits = _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON;
        _mm_setcsr (on ? (saved | bits) : (saved & ~bits));
    }

    ~ScopedFlushToZero() { _mm_setcsr (saved); }

    ScopedFlushToZero (const ScopedFlushToZero&) = delete;
    ScopedFlushToZero& operator= (const ScopedFlushToZero&) = delete;

private:
    unsigned int saved;
};

// The nine spring parameters as b = value / 127, in the order of the parameter table.
struct SpringSettings
{
    float lowPass, highPass, decay, damping, tension, timbre, dispersion, width, level;

    void applyTo (SpringReverbEngine& engine) const
    {
        engine.setLowPass (lowPass);
        engine.setHighPass (highPass);
        engine.setDecay (decay);
        engine.setDamping (damping);
        engine.setTension (tension);
        engine.setTimbre (timbre);
        engine.setDispersion (dispersion);
        engine.setWidth (width);
        engine.setLevel (level);
    }
};

// The parameter table's defaults: 64 for the first seven, width 0, level 32.
constexpr float defaultValue = 64.0f / 127.0f;
constexpr SpringSettings tableDefaults { defaultValue, defaultValue, defaultValue, defaultValue, defaultValue,
                                         defaultValue, defaultValue, 0.0f, 32.0f / 127.0f };

// A deterministic white-noise source, -1 .. 1, the same on every run and platform.
class TestNoise
{
public:
    float next() noexcept
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float> (static_cast<int> (state >> 8) - (1 << 23)) / static_cast<float> (1 << 23);
    }

private:
    unsigned int state = 12345u;
};

} // namespace lorvaneq::testing
