// MIDI input: spring kicks, MIDI learn, mapped controllers and program changes.
// The control-change echo is queued in handleParameterChange (ProcessorParameters.cpp)
// and leaves through processBlock.

#include "Processor.h"

namespace lorvaneq
{

namespace
{
    constexpr int noteOnStatus = 0x90;
    constexpr int controlChangeStatus = 0xB0;
    constexpr int programChangeStatus = 0xC0;

    bool isDataByte (int byte) noexcept { return byte >= 0 && byte < 0x80; }
}

void LorvaneqAudioProcessor::handleIncomingMidi (const juce::MidiBuffer& midiMessages)
{
    for (const auto event : midiMessages)
    {
        // Only channel messages of up to three bytes mean anything here. Longer events
        // (system exclusive) are passed over without being copied: a juce::MidiMessage
        // of more than 8 bytes would allocate on the audio thread.
        if (event.numBytes < 1 || event.numBytes > 3)
            continue;

        handleMidiMessage (event.getMessage());
    }
}

void LorvaneqAudioProcessor::handleMidiMessage (juce::MidiMessage message)
{
    if (enginesBusy.load())
        return;

    // The bytes are read only as far as the message holds them, and a message whose
    // data bytes have the top bit set is malformed and ignored as a whole.
    const auto* bytes = message.getRawData();
    const int size = message.getRawDataSize();
    if (bytes == nullptr || size < 2)
        return;

    const int status = bytes[0];
    if (status < 0x80 || status >= 0xF0)
        return;   // a stray data byte (no running status here) or a system message

    const int channel = (status & 0x0F) + 1;
    const int data1 = bytes[1];
    const int data2 = size >= 3 ? (int) bytes[2] : -1;

    switch (status & 0xF0)
    {
        case noteOnStatus:
            // A note-on with velocity 0 is a note-off and does nothing.
            if (isDataByte (data1) && isDataByte (data2) && data2 > 0)
                requestSpringKick ((float) data2 / 127.0f);
            break;

        case programChangeStatus:
            if (isDataByte (data1) && globalSettings[receiveMidiProgramSetting].load() != 0)
                selectProgram (data1, false, ProgramChangeNotice::Origin::audioBlock);
            break;

        case controlChangeStatus:
            if (isDataByte (data1) && isDataByte (data2))
                handleControlChange (data1, data2, channel);
            break;

        default:
            break;
    }
}

void LorvaneqAudioProcessor::handleControlChange (int controller, int value, int channel)
{
    // Learning comes first, so the learned parameter follows the very message that
    // taught it.
    const int learnTarget = midiLearnParameter.load();
    if (learnTarget >= 0 && learnTarget < numParameters)
        midiMap[(size_t) learnTarget].learn (controller, channel);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto entry = midiMap[(size_t) i].load();

        if (entry.cc != controller || (entry.channel != 0 && entry.channel != channel))
            continue;

        // The step 0..127 is the integer value of a 0..127 parameter; Routing (0..2)
        // takes its share of it: 0..63 give 0, 64..126 give 1, 127 gives 2.
        if (const auto step = controllerValueToStep (entry, value))
            parameters[i]->setValueNotifyingHost ((float) *step / (float) parameterSteps);
    }
}

} // namespace lorvaneq
