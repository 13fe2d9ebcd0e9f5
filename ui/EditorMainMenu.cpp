// The main menu of the file key, and the program and bank file chooser it uses.

#include "Editor.h"

void LorvaneqAudioProcessorEditor::showMainMenu()
{
    // The menu's items come with the program and bank functions.
}

juce::String LorvaneqAudioProcessorEditor::choosePresetFile (bool, bool)
{
    return {};
}
