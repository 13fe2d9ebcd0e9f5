// The main menu of the file key, and the program and bank file chooser it uses.
//
// The menu and the file chooser run modal loops, during which the host may close the
// editor: whatever follows them first checks that the editor still exists. Questions are
// asked through the editor's own dialog and finish in a callback, which does nothing once
// the editor is gone.

#include "Editor.h"

#include "DialogLook.h"
#include "MainMenu.h"
#include "UserPrompts.h"
#include "WejSettingsPanel.h"

namespace lorvaneq
{

namespace
{
    using EditorPointer = juce::Component::SafePointer<LorvaneqAudioProcessorEditor>;

    // A YES/NO question's callback: runs the action on a "YES" while the editor exists.
    template <typename Action>
    juce::ModalComponentManager::Callback* onYes (LorvaneqAudioProcessorEditor& editor, Action action)
    {
        return juce::ModalCallbackFunction::create ([safeEditor = EditorPointer (&editor), action] (int answer)
        {
            if (answer != 0)
                if (auto* alive = safeEditor.getComponent())
                    action (*alive);
        });
    }

    const char* const writeErrorMessage = "There was an error trying to write the requested file.";
    const char* const bankFileErrorMessage = "There was an error trying to write the Program Bank file.";
}

void LorvaneqAudioProcessorEditor::showMainMenu()
{
    auto menu = mainmenu::build();

    const EditorPointer self (this);
    const int chosen = UserPrompts::current().showMenu (menu);

    if (self == nullptr)
        return;   // the editor was closed while the menu was open

    performMainMenuItem (chosen);
}

void LorvaneqAudioProcessorEditor::performMainMenuItem (int itemId)
{
    const EditorPointer self (this);

    // The file items: each chooser may outlive the editor (see choosePresetFile).
    auto chooseFile = [this, &self] (bool forLoading, bool isProgram)
    {
        const auto path = choosePresetFile (forLoading, isProgram);
        return self == nullptr ? juce::String() : path;
    };

    switch (itemId)
    {
        case mainmenu::importProgram:
        {
            const auto path = chooseFile (true, true);
            if (path.isEmpty())
                return;

            if (audioProcessor.importProgramFile (path))
                programNameLabel.setText (audioProcessor.getCurrentProgramRecordName(), juce::dontSendNotification);
            else
                innerDialog.showDialog ("Import Program", "This was not a valid Program file.", "OK", "CANCEL", nullptr);
            return;
        }

        case mainmenu::exportProgram:
        {
            const auto path = chooseFile (false, true);
            if (path.isEmpty())
                return;

            const bool written = audioProcessor.exportProgramFile (path);
            innerDialog.showDialog ("Export Program", written ? "Program exported successfully." : writeErrorMessage,
                                    "OK", "CANCEL", nullptr);
            return;
        }

        case mainmenu::importBank:
        {
            const auto path = chooseFile (true, false);
            if (path.isEmpty())
                return;

            if (audioProcessor.loadBankFile (path))
                refreshProgramName ({});
            else
                innerDialog.showDialog ("Import Bank", "This was not a valid Program Bank file.", "OK", "CANCEL", nullptr);
            return;
        }

        case mainmenu::exportBank:
        {
            const auto path = chooseFile (false, false);
            if (path.isEmpty())
                return;

            const bool written = audioProcessor.saveBankFile (path);
            innerDialog.showDialog ("Export Bank", written ? "Program Bank exported successfully." : writeErrorMessage,
                                    "OK", "CANCEL", nullptr);
            return;
        }

        case mainmenu::undoEditing:
            audioProcessor.undoProgramEdits();
            return;

        case mainmenu::resetProgram:
            innerDialog.showDialog ("Reset Program?", "Are you sure you want to reset this Program to its default value?",
                                    "YES", "NO",
                                    onYes (*this, [] (LorvaneqAudioProcessorEditor& editor)
                                    {
                                        editor.audioProcessor.resetCurrentProgram();
                                        editor.programNameLabel.setText (editor.audioProcessor.getCurrentProgramRecordName(),
                                                                         juce::dontSendNotification);
                                    }));
            return;

        case mainmenu::copyToClipboard:
            audioProcessor.copyProgramToClipboard();
            return;

        case mainmenu::pasteFromClipboard:
            if (audioProcessor.pasteProgramFromClipboard())
                refreshProgramName (audioProcessor.getCurrentProgramRecordName());
            return;

        case mainmenu::resetWholeBank:
            innerDialog.showDialog ("Reset Bank?", "Are you sure you want to reset the whole Bank?", "YES", "NO",
                                    onYes (*this, [] (LorvaneqAudioProcessorEditor& editor)
                                    {
                                        const bool written = editor.audioProcessor.resetWholeBank();
                                        editor.selectFirstProgramOfNewBank();

                                        if (! written)
                                            editor.innerDialog.showDialog ("Reset Bank", bankFileErrorMessage,
                                                                           "OK", "CANCEL", nullptr);
                                    }));
            return;

        case mainmenu::reloadFactoryBank:
            innerDialog.showDialog ("Reload Factory Bank?", "Are you sure you want to reload the Factory Bank?", "YES", "NO",
                                    onYes (*this, [] (LorvaneqAudioProcessorEditor& editor)
                                    {
                                        const bool written = editor.audioProcessor.restoreFactoryBank (true);
                                        editor.selectFirstProgramOfNewBank();

                                        if (! written)
                                            editor.innerDialog.showDialog ("Reload Factory Bank", bankFileErrorMessage,
                                                                           "OK", "CANCEL", nullptr);
                                    }));
            return;

        case mainmenu::globalSettings:
            openSettingsPanel();
            return;

        case mainmenu::usersManual:
            UserPrompts::current().openWebPage (mainmenu::usersManualPage());
            return;

        case mainmenu::supportAndFaq:
            UserPrompts::current().openWebPage (mainmenu::supportPage());
            return;

        case mainmenu::checkForUpdates:
            // Blocks without a message loop until the server answers or the request gives up.
            audioProcessor.checkForUpdate();
            showUpdateCheckResult();
            return;

        case mainmenu::about:
            showAboutScreen();
            return;

        default:
            return;   // the menu was dismissed
    }
}

juce::String LorvaneqAudioProcessorEditor::choosePresetFile (bool forLoading, bool isProgram)
{
    const UserPrompts::FileChoice choice {
        mainmenu::chooserTitle (forLoading, isProgram),
        mainmenu::chooserStart (lastFolder, forLoading, isProgram, programNameLabel.getText()),
        juce::String ("*") + mainmenu::fileKind (isProgram).extension,
        mainmenu::chooserFlags (forLoading)
    };

    const EditorPointer self (this);
    const auto chosen = UserPrompts::current().chooseFile (choice);

    if (self == nullptr || chosen == juce::File())
        return {};

    const auto file = mainmenu::withExtension (chosen, forLoading, isProgram);
    lastFolder = file.getParentDirectory().getFullPathName();
    return file.getFullPathName();
}

void LorvaneqAudioProcessorEditor::openSettingsPanel()
{
    auto* parent = getParentComponent();

    // The panel is a sibling above the editor, in the editor's parent, while the editor
    // takes no clicks. An editor without a parent holds the panel itself, and the panel's
    // modal state keeps the clicks from the rest of the editor.
    if (parent != nullptr)
        setInterceptsMouseClicks (false, false);

    // Replacing the panel deletes the previous one, which writes the settings file.
    settingsPanel = std::make_unique<WejSettingsPanel> (&audioProcessor);
    auto& panel = *settingsPanel;

    (parent != nullptr ? parent : this)->addChildComponent (panel);
    panel.centreWithSize (panel.getWidth(), panel.getHeight());
    panel.animator.fadeIn (&panel, DialogLook::fadeMilliseconds);

    if (parent == nullptr)
        panel.enterModalState (false);

    panel.onClose = [this] { settingsClosedLambda(); };
}

} // namespace lorvaneq
