// A MIDI map file with any content, read the way the processor reads "MidiMap.xml" and
// a map file the user picks: the input is written to a file and loadMidiMap reads it.
// A refused file leaves the map as it was; whatever map results, controllers through the
// audio block drive it and echo from it without harm.

#include "FuzzSupport.h"

using namespace lorvaneq::fuzz;

namespace
{
    std::array<MidiMapEntry, numParameters> mapOf (const LorvaneqAudioProcessor& p)
    {
        std::array<MidiMapEntry, numParameters> entries;
        for (int i = 0; i < numParameters; ++i)
            entries[(size_t) i] = p.getMidiMapEntry (i);
        return entries;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();

    // Every input starts from the default map, so a finding replays alone.
    for (int i = 0; i < numParameters; ++i)
        p.setMidiMapEntry (i, defaultMidiMapEntry (parameterDefinitions[i]));

    const auto before = mapOf (p);
    const auto path = writeInputFile (data, size, "Chosen.xml");
    if (! p.loadMidiMap (path))
        require (mapOf (p) == before, "a refused map file leaves the map as it was");

    // Controllers on every channel, at both ends and the middle, through a block.
    juce::MidiBuffer midi;
    for (int i = 0; i < numParameters; ++i)
    {
        const auto entry = p.getMidiMapEntry (i);
        if (entry.cc >= 0 && entry.cc <= 127)
            for (const int value : { 0, 64, 127 })
                midi.addEvent (juce::MidiMessage::controllerEvent (juce::jlimit (1, 16, entry.channel == 0 ? 1 : entry.channel),
                                                                   entry.cc, value), 0);
    }
    playMidi (p, midi);

    exerciseReaders (p);
    return 0;
}
