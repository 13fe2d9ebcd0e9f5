// The outcome of an update check, shown in the editor's message box.

#include "Editor.h"

#include "UpdateResultDialog.h"

void LorvaneqAudioProcessorEditor::showUpdateCheckResult()
{
    updateresult::show (audioProcessor, innerDialog);
}
