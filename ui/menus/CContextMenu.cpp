#include "CContextMenu.h"

#include "dialogs/UserPrompts.h"
#include "platform/HostKeyboard.h"

#include <optional>

namespace lorvaneq
{

namespace
{
    const juce::Colour learnItemColour { 0xffee1100 };
    const juce::Colour mapItemColour { 0xff999900 };

    constexpr int numControllerValues = 128;   // controller numbers and values 0..127
    constexpr int numChannels = 16;

    // The entry of a parameter that no controller drives: any channel, full range.
    constexpr MidiMapEntry unassignedEntry { -1, 0, 0, 127 };

    // Whether id is one of the count ids from first on.
    bool isInBlock (int id, int first, int count) noexcept
    {
        return id >= first && id < first + count;
    }
}

CContextMenu::CContextMenu (LorvaneqAudioProcessor* processorToEdit)
    : audioProcessor (processorToEdit)
{
    jassert (audioProcessor != nullptr);
}

CContextMenu::~CContextMenu()
{
    // The editor is going while the learn box is still open: nobody can confirm now.
    finishMidiLearn (false);
}

//==============================================================================
juce::String CContextMenu::controllerItemText (int controller)
{
    // The number, a blank and the framework's name, which is empty for the controllers
    // it does not name (so their text ends in the blank).
    return juce::String (controller) + " " + juce::String (juce::MidiMessage::getControllerName (controller));
}

juce::PopupMenu CContextMenu::buildMidiLearnMenu (int parameterIndex, const MidiMapEntry& entry)
{
    juce::PopupMenu controllers, channels, minimums, maximums;

    for (int c = 0; c < numControllerValues; ++c)
        controllers.addItem (firstControllerId + c, controllerItemText (c), true, entry.cc == c);

    channels.addItem (firstChannelId, "OMNI", true, entry.channel == 0);
    for (int channel = 1; channel <= numChannels; ++channel)
        channels.addItem (firstChannelId + channel, juce::String (channel), true, entry.channel == channel);

    for (int value = 0; value < numControllerValues; ++value)
    {
        minimums.addItem (firstMinimumId + value, juce::String (value), true, entry.minValue == value);
        maximums.addItem (firstMaximumId + value, juce::String (value), true, entry.maxValue == value);
    }

    const auto controllerText = entry.cc < 0 ? juce::String ("Not assigned") : juce::String (entry.cc);
    const auto channelText = entry.channel == 0 ? juce::String ("OMNI") : juce::String (entry.channel);

    juce::PopupMenu menu;
    menu.addSectionHeader (parameterDefinitions[parameterIndex].name);
    menu.addSeparator();
    menu.addColouredItem (startMidiLearnId, "Start MIDI Learn", learnItemColour);
    menu.addSeparator();
    menu.addSubMenu ("MIDI CC (" + controllerText + ")", controllers);
    menu.addSubMenu ("MIDI Channel (" + channelText + ")", channels);
    menu.addSubMenu ("Min. Value (" + juce::String (entry.minValue) + ")", minimums);
    menu.addSubMenu ("Max. Value (" + juce::String (entry.maxValue) + ")", maximums);
    menu.addSeparator();
    menu.addColouredItem (unassignParameterId, "Unassign this parameter", mapItemColour);
    menu.addColouredItem (defaultParameterId, "Assign default values", mapItemColour);
    menu.addSeparator();
    menu.addColouredItem (unassignAllId, "Unassign all parameters", mapItemColour);
    menu.addColouredItem (defaultAllId, "Assign all to default", mapItemColour);
    menu.addSeparator();
    menu.addColouredItem (loadMapId, "Load MIDI Map from file", mapItemColour);
    menu.addColouredItem (saveMapId, "Save MIDI Map to file", mapItemColour);
    return menu;
}

//==============================================================================
void CContextMenu::mouseUp (const juce::MouseEvent& event)
{
    // On a release the modifiers still hold the buttons that were down before it.
    if (! event.mods.isRightButtonDown() || event.eventComponent == nullptr)
        return;

    const int parameterIndex = audioProcessor->findParameterIndex (event.eventComponent->getComponentID());
    if (parameterIndex < 0)
        return;

    const SafePointer<CContextMenu> self (this);
    menuControl = event.eventComponent;
    openedFromControl = true;

    showMidiLearnMenu (parameterIndex);

    if (self != nullptr)
    {
        openedFromControl = false;
        menuControl = nullptr;
    }
}

bool CContextMenu::stillThere (const SafePointer<CContextMenu>& menu)
{
    return menu != nullptr && (! menu->openedFromControl || menu->menuControl != nullptr);
}

void CContextMenu::showMidiLearnMenu (int parameterIndex)
{
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return;

    auto menu = buildMidiLearnMenu (parameterIndex, audioProcessor->getMidiMapEntry (parameterIndex));
    const SafePointer<CContextMenu> self (this);

    // The menu's keys come through the window of the control it was opened from, and so
    // do those of the dialog that the chosen item shows.
    std::optional<KeyboardWhileMenuShows> keyboard;
    if (menuControl != nullptr)
        keyboard.emplace (*menuControl);
    const int chosenId = UserPrompts::current().showMenu (menu);
    if (keyboard.has_value())
        keyboard->menuHasClosed();

    if (stillThere (self))
        performMenuChoice (parameterIndex, chosenId);
}

template <typename Change>
void CContextMenu::changeEntry (int parameterIndex, Change&& change)
{
    auto entry = audioProcessor->getMidiMapEntry (parameterIndex);
    change (entry);
    audioProcessor->setMidiMapEntry (parameterIndex, entry);
}

void CContextMenu::performMenuChoice (int parameterIndex, int itemId)
{
    if (isInBlock (itemId, firstControllerId, numControllerValues))
        changeEntry (parameterIndex, [itemId] (MidiMapEntry& e) { e.cc = itemId - firstControllerId; });
    else if (isInBlock (itemId, firstChannelId, numChannels + 1))
        changeEntry (parameterIndex, [itemId] (MidiMapEntry& e) { e.channel = itemId - firstChannelId; });
    else if (isInBlock (itemId, firstMinimumId, numControllerValues))
        changeEntry (parameterIndex, [itemId] (MidiMapEntry& e) { e.minValue = itemId - firstMinimumId; });
    else if (isInBlock (itemId, firstMaximumId, numControllerValues))
        changeEntry (parameterIndex, [itemId] (MidiMapEntry& e) { e.maxValue = itemId - firstMaximumId; });

    switch (itemId)
    {
        case startMidiLearnId:
            runMidiLearn (parameterIndex);
            break;

        case unassignParameterId:
            if (confirm ("Reset parameter?", "Are you sure you want to reset this parameter?"))
                audioProcessor->setMidiMapEntry (parameterIndex, unassignedEntry);
            break;

        case defaultParameterId:
            if (confirm ("Assign default values?", "Are you sure you want to restore this parameter to its default values?"))
                audioProcessor->setMidiMapEntry (parameterIndex, defaultMidiMapEntry (parameterDefinitions[parameterIndex]));
            break;

        case unassignAllId:
            if (confirm ("Reset whole map?", "Are you sure you want to reset all parameters?"))
                for (int i = 0; i < numParameters; ++i)
                    audioProcessor->setMidiMapEntry (i, unassignedEntry);
            break;

        case defaultAllId:
            if (confirm ("Revert to default?", "Are you sure you want to revert all parameters to their default values?"))
                for (int i = 0; i < numParameters; ++i)
                    audioProcessor->setMidiMapEntry (i, defaultMidiMapEntry (parameterDefinitions[i]));
            break;

        case loadMapId:
            loadMidiMapFromFile();
            break;

        case saveMapId:
            saveMidiMapToFile();
            break;

        default:
            break;   // 0 (dismissed), or one of the hand-picked values above
    }
}

bool CContextMenu::confirm (const juce::String& title, const juce::String& message)
{
    const SafePointer<CContextMenu> self (this);
    const bool yes = UserPrompts::current().askOkCancel (juce::MessageBoxIconType::QuestionIcon, title, message, "YES", "NO");
    return stillThere (self) && yes;
}

//==============================================================================
void CContextMenu::runMidiLearn (int parameterIndex)
{
    // The entry is copied before the target is set, so nothing learned can be in the copy.
    savedEntry = audioProcessor->getMidiMapEntry (parameterIndex);
    learningParameter = parameterIndex;
    audioProcessor->setMidiLearnParameter (parameterIndex);

    // Meanwhile the audio thread learns every incoming control change into the entry.
    const SafePointer<CContextMenu> self (this);
    const bool done = UserPrompts::current().askOkCancel (juce::MessageBoxIconType::InfoIcon, "MIDI Learn",
                                                          "Move any controller on your MIDI device. Close this window when you're done.",
                                                          "OK, Done.", "Abort");

    // When the editor went meanwhile, the destructor has already ended the learn as aborted.
    // The control does not matter here: ending the learn touches only the processor.
    if (self != nullptr)
        finishMidiLearn (done);
}

void CContextMenu::finishMidiLearn (bool keepLearned)
{
    if (learningParameter < 0)
        return;

    // The restore comes before the target is cleared, and the target is cleared last.
    if (! keepLearned)
        audioProcessor->setMidiMapEntry (learningParameter, savedEntry);

    audioProcessor->setMidiLearnParameter (-1);
    learningParameter = -1;
}

//==============================================================================
void CContextMenu::loadMidiMapFromFile()
{
    const SafePointer<CContextMenu> self (this);
    const auto file = UserPrompts::current().chooseFile ({ "Open file...", juce::File::getCurrentWorkingDirectory(), "*",
                                                           juce::FileBrowserComponent::openMode
                                                               | juce::FileBrowserComponent::canSelectFiles });

    if (file == juce::File() || ! stillThere (self))
        return;

    // A file that is not a MIDI map leaves the map as it was.
    if (! audioProcessor->loadMidiMap (file.getFullPathName()))
        UserPrompts::current().showMessageBox (juce::MessageBoxIconType::WarningIcon, "MIDI Map",
                                               "This file does not contain a valid MIDI map", "Ouch...");
}

void CContextMenu::saveMidiMapToFile()
{
    const SafePointer<CContextMenu> self (this);
    const auto file = UserPrompts::current().chooseFile ({ "Save as...", juce::File::getCurrentWorkingDirectory().getChildFile ("MidiMap.xml"), "*",
                                                           juce::FileBrowserComponent::saveMode
                                                               | juce::FileBrowserComponent::canSelectFiles
                                                               | juce::FileBrowserComponent::warnAboutOverwriting });

    if (file == juce::File() || ! stillThere (self))
        return;

    // The name is used exactly as picked: no extension is added.
    if (! audioProcessor->saveMidiMap (file.getFullPathName()))
        UserPrompts::current().showMessageBox (juce::MessageBoxIconType::WarningIcon, "MIDI Map",
                                               "The MIDI map could not be saved to " + file.getFullPathName(), "Ouch...");
}

} // namespace lorvaneq
