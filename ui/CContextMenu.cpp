/*
 * Holds the processor pointer the MIDI-learn menu edits; nothing more happens here.
 */
#include "CContextMenu.h"

#include "Processor.h"

CContextMenu::CContextMenu (LorvaneqAudioProcessor* processorToEdit)
    : audioProcessor (processorToEdit)
{
    juce::ignoreUnused (audioProcessor, savedEntry);
}

CContextMenu::~CContextMenu() = default;
