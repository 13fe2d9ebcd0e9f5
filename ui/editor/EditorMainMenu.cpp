// The main menu of the file key, and the program and bank file chooser it uses.
//
// The menu and the file chooser run modal loops, during which the host may close the
// editor: whatever follows them first checks that the editor still exists. Questions are
// asked through the editor's own dialog and finish in a callback, which does nothing once
// the editor is gone.

#include "Editor.h"

#include "dialogs/DialogLook.h"
#include "dialogs/UserPrompts.h"
#include "dialogs/WejSettingsPanel.h"
#include "menus/MainMenu.h"
#include "platform/HostKeyboard.h"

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

}

void LorvaneqAudioProcessorEditor::showMainMenu()
{
    auto menu = mainmenu::build();

    const EditorPointer self (this);

    // The keyboard stays in the editor's window until the chosen item has been carried
    // out, for the dialog it shows.
    KeyboardWhileMenuShows keyboard (*this);
    const int chosen = UserPrompts::current().showMenu (menu);
    keyboard.menuHasClosed();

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

    // Imports a program or a bank: the program in force or the whole bank is replaced, or
    // nothing changes and the user hears why.
    auto importFile = [this, &chooseFile] (bool isProgram)
    {
        const auto path = chooseFile (true, isProgram);
        if (path.isEmpty())
            return;

        const auto& kind = mainmenu::fileKind (isProgram);

        if (isProgram ? audioProcessor.importProgramFile (path) : audioProcessor.loadBankFile (path))
        {
            if (isProgram)
                programNameLabel.setText (audioProcessor.getCurrentProgramRecordName(), juce::dontSendNotification);
            else
                refreshProgramName ({});
        }
        else
        {
            innerDialog.showDialog (kind.importTitle, kind.notValidMessage, "OK", "CANCEL", nullptr);
        }
    };

    // Exports the current slot's stored program or the whole bank and says how it went.
    auto exportFile = [this, &chooseFile] (bool isProgram)
    {
        const auto path = chooseFile (false, isProgram);
        if (path.isEmpty())
            return;

        const auto& kind = mainmenu::fileKind (isProgram);
        const bool written = isProgram ? audioProcessor.exportProgramFile (path) : audioProcessor.saveBankFile (path);
        innerDialog.showDialog (kind.exportTitle, written ? kind.exportedMessage : mainmenu::writeErrorMessage,
                                "OK", "CANCEL", nullptr);
    };

    switch (itemId)
    {
        case mainmenu::importProgram:   importFile (true);   return;
        case mainmenu::exportProgram:   exportFile (true);   return;
        case mainmenu::importBank:      importFile (false);  return;
        case mainmenu::exportBank:      exportFile (false);  return;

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
                                        editor.showNewBank (editor.audioProcessor.resetWholeBank(), "Reset Bank");
                                    }));
            return;

        case mainmenu::reloadFactoryBank:
            innerDialog.showDialog ("Reload Factory Bank?", "Are you sure you want to reload the Factory Bank?", "YES", "NO",
                                    onYes (*this, [] (LorvaneqAudioProcessorEditor& editor)
                                    {
                                        editor.showNewBank (editor.audioProcessor.restoreFactoryBank (true),
                                                            "Reload Factory Bank");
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

    // The chooser asked before replacing the file as named; with the extension appended
    // the name may be another file's, which is not replaced unless the user agrees too.
    if (! forLoading && file != chosen && file.existsAsFile())
    {
        const auto question = mainmenu::overwriteQuestion (file);
        const bool replace = UserPrompts::current().askOkCancel (juce::MessageBoxIconType::WarningIcon, question.title,
                                                                 question.message, question.replaceButton,
                                                                 question.keepButton);
        if (self == nullptr || ! replace)
            return {};
    }

    lastFolder = file.getParentDirectory().getFullPathName();
    return file.getFullPathName();
}

void LorvaneqAudioProcessorEditor::showNewBank (bool bankFileWritten, const juce::String& title)
{
    selectFirstProgramOfNewBank();

    // The bank has changed in memory either way; a bank file left behind is reported.
    if (! bankFileWritten)
        innerDialog.showDialog (title, "There was an error trying to write the Program Bank file.", "OK", "CANCEL", nullptr);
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
    clicksLeaveTheKeyboard (panel);

    (parent != nullptr ? parent : this)->addChildComponent (panel);
    panel.centreWithSize (panel.getWidth(), panel.getHeight());
    panel.animator.fadeIn (&panel, DialogLook::fadeMilliseconds);

    if (parent == nullptr)
        panel.enterModalState (false);

    panel.onClose = [this] { settingsClosedLambda(); };
}

} // namespace lorvaneq
