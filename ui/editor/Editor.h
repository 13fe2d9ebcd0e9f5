#pragma once

#include "Processor.h"
#include "about/WejAboutScreen.h"
#include "dialogs/InnerDialog.h"
#include "dialogs/WriteProgramSelector.h"
#include "menus/CContextMenu.h"
#include "widgets/FilmstripButton.h"
#include "widgets/FilmstripSlider.h"
#include "widgets/ThreeStatePushButton.h"
#include "widgets/VuMeter.h"

#include "EditorLayout.h"
#include "OwnedOutsideChild.h"
#include "platform/WindowRepaintKeeper.h"
#include "platform/WindowSystemErrorGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <memory>

namespace lorvaneq
{

class WejSettingsPanel;

// The editor of Lorvane-Q: a panel of fixed size (800 x 430) with the parameters as
// image-strip knobs, the routing key and LEDs, the hit pad that kicks the spring tank,
// three level meters and the program bar (name, previous, next, write, file). It hosts
// the in-editor dialogs and the About screen.
//
// Values reach the screen only through a 50 ms poll (UI_Timer): the knobs, the routing
// LEDs, the program name, the meters and the update notice follow the processor without
// any listener on it. The editor uses only the processor's public face; it keeps no
// pointer into the processor's inside, so nothing it holds goes stale when the engines
// are rebuilt. Message thread only.
//
// The editor's code is split by concern: Editor.cpp builds, lays out, paints and takes
// apart the panel; EditorControls.cpp holds the knobs, buttons, help texts, tool tips and
// the tick; EditorProgramDisplay.cpp the program name, stepping, the program list and
// storing; EditorMainMenu.cpp the main menu; EditorUpdateDialog.cpp the update result.
class LorvaneqAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Slider::Listener,
                                     public juce::Button::Listener
{
public:
    explicit LorvaneqAudioProcessorEditor (LorvaneqAudioProcessor& owner);
    ~LorvaneqAudioProcessorEditor() override;

    // Clicks on the program name (left: the program list; right: edit the name), on the
    // write key (left: store to the current slot; right: choose the slot) and on the
    // background's two About areas.
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    // Does nothing: the size never changes and every child is placed once.
    void resized() override;

    // A knob turned by the user: its parameter takes the value and the host is told.
    void sliderValueChanged (juce::Slider* slider) override;
    // The same rule for a button that carries a parameter id (none of the editor's do).
    void buttonClicked (juce::Button* button) override;

    // The help text of a parameter id (case matters), or "No help for this parameter...".
    static juce::String getHelpText (const juce::String& parameterId);

    // The 50 ms poll. tickCounter runs through 0..100.
    class UI_Timer : public juce::Timer
    {
    public:
        explicit UI_Timer (LorvaneqAudioProcessorEditor& owner) : editor (&owner) {}

        void timerCallback() override;

        std::int32_t tickCounter = 0;
        LorvaneqAudioProcessorEditor* editor;
    };

    // The editor's tool-tip window: a desktop window of its own. It shows a tip only while
    // enabled ("Show Tool Tips"), while a window of this process is in front (or none is),
    // while no mouse button is held, and for a component not blocked by a modal one.
    class myToolTipWindow : public juce::TooltipWindow
    {
    public:
        myToolTipWindow();

        juce::String getTipFor (juce::Component& component) override;

        bool enabled = true;
    };

private:
    friend struct EditorTestAccess;   // the tests' door to the children (tests/ui)

    //==============================================================================
    // Set-up (EditorControls.cpp).

    // Gives a knob (or the routing LEDs) its strip, bounds, drag rule, parameter id, help
    // tip, value pop-up and handlers, and adds it.
    void setupKnob (int parameterIndex, FilmstripSlider& knob, const juce::Image& image, int frameCount,
                    int x, int y, bool enabled);
    // Gives a key its two-frame strip and bounds, and adds it.
    void setupButton (FilmstripButton& button, const juce::Image& image, int x, int y);
    // Keeps one of the editor's keys from taking the keyboard focus, on a click or otherwise.
    static void takesNoKeyboardFocus (juce::Button& key);
    // Clicks on the component and its children that take no keyboard focus leave the
    // keyboard where it was.
    static void clicksLeaveTheKeyboard (juce::Component& component);

    // The handlers the constructor installs (EditorControls.cpp).
    void previousProgramLambda();
    void nextProgramLambda();
    void fileMenuLambda();
    void programNameEditedLambda();
    void routingButtonLambda();
    void hitPadLambda();
    void knobTextLambda (FilmstripSlider& knob, int parameterIndex);

    // The settings panel's close handler; the main menu installs it on each new panel:
    // clicks come back, the panel fades out and leaves the editor's parent, and the tool
    // tips and meters follow the settings.
    void settingsClosedLambda();

    // One poll: knob mirror, program name, update notice, meters (EditorControls.cpp).
    void tick();

    //==============================================================================
    // The program bar (EditorProgramDisplay.cpp).

    // One program up (next) or down, stopping at 127 and 0.
    void stepProgram (bool next);
    // Shows a name on the label (empty: the name of the program in force) and records the
    // current program as shown.
    void refreshProgramName (const juce::String& name);
    // Stores the live values under the label's name into a slot and says how it went.
    void storeProgramToSlot (int slot);
    // Lets the user choose a slot in the write selector: 0..127, or -1 for none (also when
    // the editor was closed meanwhile, after which the caller must not touch it).
    int chooseProgramLocation();
    // The program list under the name label, opened by a press on it; selects the chosen
    // program.
    void showProgramList (const juce::MouseEvent& press);
    // After the bank has been replaced: puts program 0 of the new bank in force, also when
    // 0 was already the current program, and shows its name.
    void selectFirstProgramOfNewBank();
    // Opens the About screen.
    void showAboutScreen();

    //==============================================================================
    // The main menu (EditorMainMenu.cpp) and the update result (EditorUpdateDialog.cpp).

    // Shows the main menu at the mouse and carries out the chosen item.
    void showMainMenu();
    // Lets the user choose a program or bank file to import or export; the full path with
    // its extension, or empty when cancelled. Remembers the folder in lastFolder.
    juce::String choosePresetFile (bool forLoading, bool isProgram);
    // Carries out a main menu item by its id (0: nothing).
    void performMainMenuItem (int itemId);
    // After the bank was reset or reloaded: program 0 of the new bank in force and shown,
    // and a notice under the title when the bank file could not be written.
    void showNewBank (bool bankFileWritten, const juce::String& title);
    // The "Global Settings" item: a new settings panel over the editor, which takes no
    // clicks until the panel is closed.
    void openSettingsPanel();
    // Shows the outcome of the last update check once, and clears it.
    void showUpdateCheckResult();
    // True while the user is busy with a dialog of the editor, a settings panel, a menu,
    // a file chooser or a message box: the poll then keeps a newer version's notice for later.
    bool isShowingDialog() const;

    //==============================================================================
    // First, so that it outlives every window of the editor's (tool tips, menus, the
    // game): inside a host, the errors of the plug-in's own window requests never reach
    // the host's error handler.
    WindowSystemErrorGuard windowSystemErrors;
    // Where the system gives no display refresh signal, the plug-in's windows still paint.
    WindowRepaintKeeper windowRepaints { *this };
    myToolTipWindow tooltipWindow;
    juce::LookAndFeel_V4 tooltipLookAndFeel;
    LorvaneqAudioProcessor& audioProcessor;
    InnerDialog innerDialog;
    // Over the whole editor when shown; it holds the hidden game's window, which closes
    // with the last About screen of the process.
    WejAboutScreen aboutScreen;
    juce::Label programNameLabel;
    WriteProgramSelector writeProgramSelector;
    FilmstripButton writeButton;
    FilmstripButton fileButton;
    FilmstripButton nextButton;
    FilmstripButton previousButton;
    // Element i serves parameter i.
    std::array<FilmstripSlider, editorlayout::numKnobs> knobs;
    FilmstripButton routingButton;
    FilmstripSlider routingLeds;
    ThreeStatePushButton hitPad;
    vuMeter springMeter;
    vuMeter digitalMeter;
    vuMeter inputMeter;
    std::unique_ptr<UI_Timer> uiTimer;
    // Folder of the last program or bank file chosen; the user's documents at first.
    juce::String lastFolder;
    // The program whose name refreshProgramName last showed; -1 before the first tick, so
    // that the first tick shows the name of the program in force.
    std::int32_t lastProgramShown = -1;
    // Null until the main menu's "Global Settings" makes one; replaced on each use. It
    // sits in the editor's parent, which may delete it first when a host takes its
    // window apart.
    OwnedOutsideChild<WejSettingsPanel> settingsPanel;
    // The MIDI-learn menu of every knob and the routing LEDs.
    std::unique_ptr<CContextMenu> contextMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LorvaneqAudioProcessorEditor)
};

} // namespace lorvaneq
