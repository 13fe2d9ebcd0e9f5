#include "SpringReverbEngine.h"

#include <algorithm>

namespace lorvaneq
{

namespace
{
    // Full loop time of each unit, in seconds; the buffers hold twice this many samples
    // per second of rate, and tension picks 10 % to 90 % of them.
    constexpr std::array<float, SpringReverbEngine::numUnits> unitTimes {
        0.001f,  0.0011f, 0.0013f, 0.0016f, // group 1: dispersion
        0.0177f, 0.0194f, 0.0225f, 0.0257f, // group 2
        0.0418f, 0.0435f, 0.0471f, 0.0494f, // group 3
        0.0674f, 0.0677f, 0.0678f, 0.068f   // group 4: the main tank
    };

    constexpr float defaultParameter = 0.5f;
}

SpringReverbEngine::SpringReverbEngine (float rate)
    : sampleRate (rate),
      exciterRate (rate),
      exciterFilter (rate)
{
    for (int i = 0; i < numUnits; ++i)
        groups[(std::size_t) (i / SpringGroup::units)].setLength (i % SpringGroup::units,
                                                                  static_cast<int> ((rate + rate) * unitTimes[(std::size_t) i]));

    setLevel (defaultParameter);
    setDecay (defaultParameter);
    setDamping (defaultParameter);
    setDispersion (defaultParameter);
    setTension (defaultParameter);
    setTimbre (defaultParameter);
    setHighPass (defaultParameter);
    setLowPass (defaultParameter);

    // The stereo line holds exactly its length: its reads wrap once and never pass it.
    stereoLine.setLength (static_cast<int> (rate * 0.05f), 0);

    exciterFilter.coefficient = (exciterFilter.samplePeriod * 250.0f) * 4.0f;
    const int combLength = std::max (1, static_cast<int> (rate * 0.075f));
    comb.resize (combLength + 1, combLength);
    outputEnvelope.setSampleRate (rate);
}

void SpringReverbEngine::clear() noexcept
{
    for (auto& group : groups)
        group.clear();
    inputFilter.clear();
    outputFilter.clear();
    timbreFilterA.clear();
    timbreFilterB.clear();
    stereoLine.clear();
}

void SpringReverbEngine::kick (float g) noexcept
{
    exciterStage = 1;
    riseStep = 1.0f / (((1.01f - g) * 0.01f) * exciterRate);
    exciterLevel = -riseStep; // the next frame starts the rise from 0
    fallStep = 1.0f / (((g * 0.19f) + 0.01f) * exciterRate);
    peak = g * 0.75f + 0.25f;
    noiseAmount = static_cast<float> (std::pow (static_cast<double> (g), 3.0) * 0.25);
    combFeedback = g * 0.45f;
}

void SpringReverbEngine::setLowPass (float b) noexcept
{
    outputFilter.setCutoff (b * 0.3f + 0.25f, 0.1f);
}

void SpringReverbEngine::setHighPass (float b) noexcept
{
    inputFilter.setCutoff (b * 0.1f + 0.1f, 0.1f);
}

void SpringReverbEngine::setDecay (float b) noexcept
{
    const float unitFeedback = b * 0.08f + 0.9f;
    for (std::size_t i = 0; i < 3; ++i)
        groups[i].setFeedback (unitFeedback);
    // The long units of group 4 ring a little shorter than the rest.
    groups[3].setFeedback (unitFeedback * 0.94f);
    // Only the top of the range feeds the output back into the tank.
    feedbackGain = b > 0.85f ? (b - 0.85f) * 0.1f : 0.0f;
}

void SpringReverbEngine::setDamping (float b) noexcept
{
    const float a = b * 0.2f + 0.5f;
    for (auto& group : groups)
        group.setDamping (a);
}

void SpringReverbEngine::setTension (float b) noexcept
{
    const float fraction = 1.0f - (b * 0.8f + 0.1f);
    for (auto& group : groups)
        group.setTension (fraction);
}

void SpringReverbEngine::setTimbre (float b) noexcept
{
    timbreFilterA.setCutoff (b * 0.4f + 0.37f, 0.8f);
    timbreFilterB.setCutoff (b * 0.4f + 0.46f, 0.8f);
}

void SpringReverbEngine::setDispersion (float b) noexcept
{
    dispersionGain = b + b;
}

void SpringReverbEngine::setWidth (float b) noexcept
{
    width.target = b * 0.99f;
}

void SpringReverbEngine::setLevel (float b) noexcept
{
    level.target = b;
}

} // namespace lorvaneq
