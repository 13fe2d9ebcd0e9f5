#pragma once

#include "MidiMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

class LorvaneqAudioProcessor;

// The MIDI-learn menu of the editor's parameter controls. The editor owns one and makes
// it a mouse listener of every knob and of the routing LEDs, whose component ids are
// their parameters' ids. It is never shown itself: it reacts to the controls' mouse
// events and edits the processor's MIDI map. Message thread only.
class CContextMenu : public juce::Component
{
public:
    // The processor outlives the menu.
    explicit CContextMenu (LorvaneqAudioProcessor* processorToEdit);
    ~CContextMenu() override;

private:
    LorvaneqAudioProcessor* audioProcessor;
    // The entry under MIDI learn, as it was when learning started.
    MidiMapEntry savedEntry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CContextMenu)
};
