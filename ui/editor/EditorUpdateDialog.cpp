// The outcome of an update check, shown in the editor's message box.

#include "Editor.h"

#include "dialogs/UpdateResultDialog.h"
#include "dialogs/WejSettingsPanel.h"

namespace lorvaneq
{

void LorvaneqAudioProcessorEditor::showUpdateCheckResult()
{
    updateresult::show (audioProcessor, innerDialog);
}

bool LorvaneqAudioProcessorEditor::isShowingDialog() const
{
    // A menu, a file chooser, a message box or a question holds a modal state.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return true;

    return innerDialog.isVisible()
        || writeProgramSelector.isVisible()
        || (settingsPanel != nullptr && settingsPanel->isVisible() && settingsPanel->getParentComponent() != nullptr);
}

} // namespace lorvaneq
