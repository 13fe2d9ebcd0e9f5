#pragma once

namespace lorvaneq
{

// The twenty parameters by index. A parameter's index is its index everywhere: in the
// engine pair, the parameter table, program entries 0..19, the MIDI map, the host state
// and the host's parameter list.
enum ParameterIndex : int
{
    springLowPass = 0,
    springHighPass,
    springDecay,
    springDamping,
    springTension,
    springTimbre,
    springDispersion,
    springStereoWidth,
    springLevel,
    digitalLowShelf,
    digitalHighShelf,
    digitalDecay,
    digitalDamping,
    digitalPreDelay,
    digitalEarlyReflections,
    digitalDiffusion,
    digitalRoomSize,
    digitalLevel,
    dryInputLevel,
    effectRouting,

    numParameters   // the count, not a parameter
};

// The largest integer value of every parameter but the routing: values run 0..127 in
// programs and the MIDI map, and reach the engines as value / parameterSteps.
inline constexpr int parameterSteps = 127;

// The largest integer value of the routing (effectRouting): 0, 1 or 2.
inline constexpr int routingMaxValue = 2;

} // namespace lorvaneq
