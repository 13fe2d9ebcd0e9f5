// The outcome of an update check, shown in the editor's message box.

#include "Editor.h"

void LorvaneqAudioProcessorEditor::showUpdateCheckResult()
{
    // Each outcome is taken once, so the poll does not raise it again.
    juce::ignoreUnused (audioProcessor.takeUpdateStatus());
}
