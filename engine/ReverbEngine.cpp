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
    if (static_cast<unsigned> (index) > 19u)
        return;

    const float b = static_cast<float> (value) / 127.0f;

    switch (index)
    {
        case 0:  spring.setLowPass (b); break;
        case 1:  spring.setHighPass (b); break;
        case 2:  spring.setDecay (b); break;
        case 3:  spring.setDamping (b); break;
        case 4:  spring.setTension (b); break;
        case 5:  spring.setTimbre (b); break;
        case 6:  spring.setDispersion (b); break;
        case 7:  spring.setWidth (b); break;
        case 8:  spring.setLevel (b); break;
        case 9:  digital.setLowPass (b); break;
        case 10: digital.setHighPass (b); break;
        case 11: digital.setDecay (b); break;
        case 12: digital.setDamping (b); break;
        case 13: digital.setPreDelay (b); break;
        case 14: digital.setEarlyLevel (b); break;
        case 15: digital.setDiffusion (b); break;
        case 16: digital.setRoomSize (b); break;
        case 17: digital.setLevel (b); break;
        case 18: dryLevel = b; break;
        default:
            if (static_cast<unsigned> (value) <= 2u)
                routing = value;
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
    if (text == nullptr || textSize <= 0)
        return;

    const auto size = static_cast<std::size_t> (textSize);

    switch (index)
    {
        case 7:  std::snprintf (text, size, "%2.2f ms", static_cast<double> (v * 50.0f)); break;
        case 9:  std::snprintf (text, size, "%4.2f Hz", static_cast<double> (v * 10000.0f)); break;
        case 10: std::snprintf (text, size, "%4.2f Hz", static_cast<double> ((v * 10000.0f) * v)); break;
        case 13: std::snprintf (text, size, "%2.2f ms", static_cast<double> ((v * 240.0f) * v + 10.0f)); break;
        default: std::snprintf (text, size, "%d%%", static_cast<int> (v * 100.0f)); break;
    }
}

} // namespace lorvaneq
