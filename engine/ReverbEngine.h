#pragma once

#include "DigitalReverbEngine.h"
#include "GainSmoother.h"
#include "LevelFollower.h"
#include "ParameterIndex.h"
#include "SpringReverbEngine.h"

#include <cmath>

namespace lorvaneq
{

// The engine pair: the spring tank and the digital room, routed in series
// either way or in parallel, with a smoothed dry signal added after them.
// Maps the twenty parameters' integer values onto the two engines.
//
// Not thread-safe by itself: setParameter, kickSpring, reset and processFrame
// must never run at the same time. The owner serialises them.
class ReverbEngine
{
public:
    // Effect routing values (the parameter effectRouting).
    enum Routing
    {
        springThenDigital = 0,
        parallel = 1,
        digitalThenSpring = 2
    };

    SpringReverbEngine spring;   // built first
    DigitalReverbEngine digital;
    int routing = springThenDigital;
    float dryLevel = 1.0f;       // the dry input level, 0..1, that dryGain moves toward
    LevelFollower inputEnvelope; // |left + right| at the pair's input, for the input meter
    GainSmoother dryGain;        // the smoothed gain on the dry input; its target is dryLevel

    // Builds both engines for the given rate. Allocates all delay memory.
    explicit ReverbEngine (float sampleRate);

    // One frame in, the wet-plus-dry frame out.
    inline void processFrame (float& left, float& right) noexcept
    {
        const float inL = left;
        const float inR = right;
        inputEnvelope.update (std::fabs (inL + inR));

        switch (routing)
        {
            case springThenDigital:
                spring.process (left, right);
                digital.process (left, right);
                break;

            case digitalThenSpring:
                digital.process (left, right);
                spring.process (left, right);
                break;

            default:
            {
                float springL = left, springR = right;
                float digitalL = left, digitalR = right;
                spring.process (springL, springR);
                digital.process (digitalL, digitalR);
                left = digitalL + springL;
                right = digitalR + springR;
                break;
            }
        }

        dryGain.target = dryLevel;
        const float gain = dryGain.update();
        left = gain * inL + left;
        right = gain * inR + right;
    }

    // Silences both engines' delay lines; leaves the dry gain, the input follower and the routing.
    void reset() noexcept;

    // Maps a parameter's integer value (0..parameterSteps; the routing 0..2) onto the
    // engines. Indices outside the parameters and routing values above 2 are ignored.
    void setParameter (int index, int value) noexcept;

    // Strikes the spring tank; velocity in (0, 1].
    void kickSpring (float velocity) noexcept;

    // The spring output, digital output and input levels for the meters.
    void getMeterLevels (float& springLevel, float& digitalLevel, float& inputLevel) const noexcept;

    // Writes the knob text of a parameter at a normalised value into text (zero-terminated).
    static void getParameterText (int index, float normalisedValue, char* text, int textSize) noexcept;
};

} // namespace lorvaneq
