// "Settings.xml" with any content, read the way the processor reads it at construction:
// the input is written to the file in the data folder and loadSettings reads it. Every
// outcome is a set of three values; the defaults when the file is not a settings file.

#include "FuzzSupport.h"

using namespace lorvaneq::fuzz;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();
    writeInputFile (data, size, "Settings.xml");
    ProcessorTestAccess::loadSettings (p);

    // Whatever the values, the MIDI input that reads "Receive MIDI Program" copes.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::programChange (1, (int) (size % 128)), 0);
    playMidi (p, midi);

    exerciseReaders (p);
    return 0;
}
