// The program bar: the name label, stepping through the programs, the program list,
// editing the name in place, storing to a slot, and the clicks on the background that
// open the About screen.
//
// The program list and the slot selector run modal loops, during which the host may
// close the editor: nothing runs after them once the editor is gone.

#include "Editor.h"

#include "menus/MenuOpenedByPress.h"
#include "platform/HostKeyboard.h"

namespace lorvaneq
{

namespace
{
    constexpr int selectorFadeMs = 150;

    bool isRightButtonDownNow()
    {
        // The state at this moment, not the event's: a press of another button while the
        // right one is held counts as a right click too.
        return juce::ModifierKeys::getCurrentModifiers().isRightButtonDown();
    }
}

void LorvaneqAudioProcessorEditor::stepProgram (bool next)
{
    const int current = audioProcessor.getCurrentProgram();

    // No wrap-around: at either end nothing changes.
    if (next && current < audioProcessor.getNumPrograms() - 1)
        audioProcessor.setCurrentProgram (current + 1);
    else if (! next && current > 0)
        audioProcessor.setCurrentProgram (current - 1);

    // The stored name of the slot; the next tick shows the name of the program in force.
    programNameLabel.setText (audioProcessor.getProgramName (audioProcessor.getCurrentProgram()),
                              juce::dontSendNotification);
}

void LorvaneqAudioProcessorEditor::refreshProgramName (const juce::String& name)
{
    programNameLabel.setText (name.isEmpty() ? audioProcessor.getCurrentProgramRecordName() : name,
                              juce::dontSendNotification);
    lastProgramShown = audioProcessor.getCurrentProgram();
}

void LorvaneqAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &programNameLabel)
    {
        if (isRightButtonDownNow())
            programNameLabel.showEditor();   // an accepted edit reaches programNameEditedLambda
        else
            showProgramList (event);

        return;
    }

    if (event.eventComponent == &writeButton)
    {
        if (isRightButtonDownNow())
        {
            const int slot = chooseProgramLocation();

            if (slot >= 0)
                storeProgramToSlot (slot);
        }
        else
        {
            storeProgramToSlot (audioProcessor.getCurrentProgram());
        }

        return;
    }

    // The product badge and the maker's name on the background open the About screen.
    const int x = (int) event.position.x;
    const int y = (int) event.position.y;

    for (const auto& area : editorlayout::aboutHotAreas)
    {
        if (area.contains (x, y))
        {
            showAboutScreen();
            break;
        }
    }
}

void LorvaneqAudioProcessorEditor::showProgramList (const juce::MouseEvent& press)
{
    // The list is taller than the room below or above the name on most screens and then
    // opens over it, under the pointer: letting go of the press that opened it must not
    // choose the program it happened to open on. (The look outlives the list.)
    MenuOpenedByPress opening (press);
    juce::PopupMenu list;
    list.setLookAndFeel (&opening);
    const int current = audioProcessor.getCurrentProgram();

    for (int slot = 0; slot < audioProcessor.getNumPrograms(); ++slot)
        list.addItem (slot + 1, audioProcessor.getProgramName (slot), true, slot == current);

    const SafePointer<LorvaneqAudioProcessorEditor> self (this);
    int chosen = 0;
    {
        const KeyboardWhileMenuShows keyboard (programNameLabel);
        chosen = list.showAt (&programNameLabel);
    }

    if (self == nullptr || chosen <= 0)
        return;   // the editor was closed while the list was open, or nothing was chosen

    // Choosing the current program does not reload it, but shows its stored name.
    audioProcessor.setCurrentProgram (chosen - 1);
    programNameLabel.setText (audioProcessor.getProgramName (chosen - 1), juce::dontSendNotification);
}

void LorvaneqAudioProcessorEditor::storeProgramToSlot (int slot)
{
    const auto name = programNameLabel.getText();

    if (audioProcessor.storeProgram (slot, name))
    {
        innerDialog.showDialog ("Program stored.",
                                "Program <<" + name + ">> Stored to location n. " + juce::String (slot),
                                "Cool.", "CANCEL", nullptr);
    }
    else
    {
        // The program is in the slot, but the bank file was not written: said as such, so
        // that nobody relies on a file that does not hold it.
        innerDialog.showDialog ("Program not saved.",
                                "Program <<" + name + ">> is in location n. " + juce::String (slot)
                                    + ",\nbut the bank file could not be written.",
                                "OK", "CANCEL", nullptr);
    }
}

int LorvaneqAudioProcessorEditor::chooseProgramLocation()
{
    auto& combo = writeProgramSelector.programCombo;
    combo.clear (juce::dontSendNotification);

    // Slots without a name cannot be listed (a combo box takes no empty items), so they
    // cannot be chosen; the others keep the id slot + 1.
    for (int slot = 0; slot < audioProcessor.getNumPrograms(); ++slot)
    {
        const auto name = audioProcessor.getProgramName (slot);

        if (name.isNotEmpty())
            combo.addItem (name, slot + 1);
    }

    combo.setSelectedId (audioProcessor.getCurrentProgram() + 1, juce::dontSendNotification);
    writeProgramSelector.selectedSlot = -1;
    writeProgramSelector.animator.fadeIn (&writeProgramSelector, selectorFadeMs);

    const SafePointer<LorvaneqAudioProcessorEditor> self (this);
    writeProgramSelector.runModalLoop();

    // The host may have closed the editor, and with it the selector, during the loop.
    if (self == nullptr)
        return -1;

    return writeProgramSelector.selectedSlot;
}

void LorvaneqAudioProcessorEditor::selectFirstProgramOfNewBank()
{
    // Selecting the current program changes nothing, so when 0 is already current its new
    // record is applied directly; otherwise the live values would stay those of the old
    // bank, and the next write would put them over the new program 0.
    if (audioProcessor.getCurrentProgram() == 0)
        audioProcessor.applyProgramRecord (audioProcessor.getBankRecord (0));
    else
        audioProcessor.setCurrentProgram (0);

    refreshProgramName ({});
}

void LorvaneqAudioProcessorEditor::showAboutScreen()
{
    aboutScreen.show();
}

} // namespace lorvaneq
