#pragma once

#include "Processor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// The MIDI-learn menu of the knobs and the routing LEDs. The editor owns one and makes it
// a mouse listener of each such control, whose component ID is its parameter's id; it is
// never shown itself. A right-button release on a control opens a pop-up menu for that
// parameter's MIDI map entry: MIDI learn, the controller, channel and value range picked
// by hand, resetting or defaulting one entry or the whole map, and loading or saving the
// map from or to a file the user picks.
//
// Message thread only. The menu, its questions and the file choosers each run in a modal
// loop (through UserPrompts, which tests answer), during which the host may close the
// editor and delete this object (and the control): after every such loop nothing is done
// unless both are still there. The map changes only through the processor's whole-entry
// operations, so the audio thread never reads an entry half-changed.
class CContextMenu : public juce::Component
{
public:
    // The ids of the menu's items.
    enum ItemId
    {
        startMidiLearnId = 1,
        firstControllerId = 200,    // + controller number 0..127
        firstChannelId = 400,       // + channel 0 (any) or 1..16
        firstMinimumId = 600,       // + controller value 0..127
        firstMaximumId = 800,       // + controller value 0..127
        unassignParameterId = 1001,
        defaultParameterId = 1002,
        unassignAllId = 1003,
        defaultAllId = 1004,
        loadMapId = 1005,
        saveMapId = 1006
    };

    // The processor outlives the menu.
    explicit CContextMenu (LorvaneqAudioProcessor* processorToEdit);
    // Ends a MIDI learn whose box is still open as if it were aborted.
    ~CContextMenu() override;

    // A right-button release on a control whose component ID is a parameter id opens
    // that parameter's menu; every other release does nothing.
    void mouseUp (const juce::MouseEvent& event) override;

    // Shows the menu of parameter 0..19 and carries out the choice before it returns.
    void showMidiLearnMenu (int parameterIndex);
    // Reads a MIDI map file the user picks; warns when it is not a MIDI map.
    void loadMidiMapFromFile();
    // Writes the map to a file the user picks, exactly under the name picked; says so
    // when it could not be written.
    void saveMidiMapToFile();

    // The menu of parameter 0..19 whose map entry is `entry`.
    static juce::PopupMenu buildMidiLearnMenu (int parameterIndex, const MidiMapEntry& entry);
    // The controller submenu's text for controller 0..127: the number, a blank and the
    // framework's name for it, which is empty where the framework has no name.
    static juce::String controllerItemText (int controller);

private:
    void performMenuChoice (int parameterIndex, int itemId);
    void runMidiLearn (int parameterIndex);
    // Asks a YES/NO question; true for "YES" while this object and the control are still there.
    bool confirm (const juce::String& title, const juce::String& message);
    // Changes one field of parameterIndex's entry, read now, through a whole-entry write.
    template <typename Change>
    void changeEntry (int parameterIndex, Change&& change);
    void finishMidiLearn (bool keepLearned);

    // Whether a menu object that entered a modal loop is still usable after it: it still
    // exists, and so does the control it was opened from, if any.
    static bool stillThere (const juce::Component::SafePointer<CContextMenu>& menu);

    LorvaneqAudioProcessor* audioProcessor;
    // The entry under MIDI learn as it was before learning started; meaningful only
    // while learningParameter is set.
    MidiMapEntry savedEntry;
    // The parameter whose learn box is open, or -1.
    int learningParameter = -1;
    // The control whose right-click opened the menu now running, if it came from one.
    juce::Component::SafePointer<juce::Component> menuControl;
    bool openedFromControl = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CContextMenu)
};

} // namespace lorvaneq
