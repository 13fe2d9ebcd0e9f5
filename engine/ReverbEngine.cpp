/*
 * Builds the engine pair and maps parameters and display text onto it. The constructor builds both
 * engines and tunes the input meter for the rate. setParameter turns an integer value into b =
 * value / 127 and passes it to one setter of one engine, or stores it as the dry level or the
 * routing. processFrame in the header reads both of those, so setParameter must not overlap a
 * frame.
 */
#include "ReverbEngine.h"

#include <cstdio>

namespace lorvaneq
{

ReverbEngine::ReverbEngine (float sampleRate)
    : spring (sampleRate), digital (sampleRate)
{
    inputEnvelope.setSampleRate (sampleRate);
}

void ReverbEngine::reset() noexcept
{
    spring.clear();
    digital.clear();
}

void ReverbEngine::setParameter (int index, int value) noexcept
{
    // Cast to unsigned, a negative index becomes huge, so this one compare rejects indices below 0
    // as well as those at or beyond numParameters.
    if (static_cast<unsigned> (index) >= static_cast<unsigned> (numParameters))
        return;

    // For example, value 64 gives b = 64 / 127, about 0.504, and value 127 gives exactly 1.
    const float b = static_cast<float> (value) / static_cast<float> (parameterSteps);

    switch (index)
    {
        case springLowPass:           spring.setLowPass (b); break;
        case springHighPass:          spring.setHighPass (b); break;
        case springDecay:             spring.setDecay (b); break;
        case springDamping:           spring.setDamping (b); break;
        case springTension:           spring.setTension (b); break;
        case springTimbre:            spring.setTimbre (b); break;
        case springDispersion:        spring.setDispersion (b); break;
        case springStereoWidth:       spring.setWidth (b); break;
        case springLevel:             spring.setLevel (b); break;
        case digitalLowShelf:         digital.setLowPass (b); break;
        case digitalHighShelf:        digital.setHighPass (b); break;
        case digitalDecay:            digital.setDecay (b); break;
        case digitalDamping:          digital.setDamping (b); break;
        case digitalPreDelay:         digital.setPreDelay (b); break;
        case digitalEarlyReflections: digital.setEarlyLevel (b); break;
        case digitalDiffusion:        digital.setDiffusion (b); break;
        case digitalRoomSize:         digital.setRoomSize (b); break;
        case digitalLevel:            digital.setLevel (b); break;
        // This sets only the target: processFrame moves dryGain about one hundredth of the way
        // toward it each frame.
        case dryInputLevel:           dryLevel = b; break;
        case effectRouting:
            // The unsigned cast also rejects negative values; a rejected value leaves the previous
            // routing in place.
            if (static_cast<unsigned> (value) <= static_cast<unsigned> (routingMaxValue))
                routing = value;
            break;
        default:
            break;
    }
}

void ReverbEngine::kickSpring (float velocity) noexcept
{
    spring.kick (velocity);
}

void ReverbEngine::getMeterLevels (float& springLevel, float& digitalLevel, float& inputLevel) const noexcept
{
    springLevel = spring.outputEnvelope.meterLevel;
    digitalLevel = digital.outputEnvelope.meterLevel;
    inputLevel = inputEnvelope.meterLevel;
}

void ReverbEngine::getParameterText (int index, float v, char* text, int textSize) noexcept
{
    // Nothing is written without a buffer of at least one byte; otherwise snprintf cuts the text
    // to fit and always zero-terminates it.
    if (text == nullptr || textSize <= 0)
        return;

    const auto size = static_cast<std::size_t> (textSize);

    switch (index)
    {
        case springStereoWidth: std::snprintf (text, size, "%2.2f ms", static_cast<double> (v * 50.0f)); break;
        case digitalLowShelf:   std::snprintf (text, size, "%4.2f Hz", static_cast<double> (v * 10000.0f)); break;
        case digitalHighShelf:  std::snprintf (text, size, "%4.2f Hz", static_cast<double> ((v * 10000.0f) * v)); break;
        // The pre-delay text is 240 v² + 10 ms; for example, v = 0.5 gives 70 ms.
        case digitalPreDelay:   std::snprintf (text, size, "%2.2f ms", static_cast<double> ((v * 240.0f) * v + 10.0f)); break;
        // The percentage is cut toward zero, so v = 0.999 shows "99%".
        default:                std::snprintf (text, size, "%d%%", static_cast<int> (v * 100.0f)); break;
    }
}

} // namespace lorvaneq
