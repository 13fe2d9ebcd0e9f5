/*
 * Gives the tests reach into the editor's members. Each function is static, takes the editor and
 * forwards to one member, so the struct holds no state. The references returned belong to that
 * editor and are valid only while it lives. The last three functions call editor operations
 * directly; tick does by hand what the UI timer does on each period, so a test can check a change
 * at once.
 */
#pragma once

// The tests' one door to the editor's inside: its children, its timer and the operations
// that the menus call. Everything else is tested through the window.

#include "dialogs/WejSettingsPanel.h"
#include "editor/Editor.h"

namespace lorvaneq
{

struct EditorTestAccess
{
    using Editor = LorvaneqAudioProcessorEditor;

    static InnerDialog& innerDialog (Editor& e)                   { return e.innerDialog; }
    static WejAboutScreen& aboutScreen (Editor& e)                { return e.aboutScreen; }
    static WriteProgramSelector& writeProgramSelector (Editor& e) { return e.writeProgramSelector; }
    static juce::Label& programNameLabel (Editor& e)              { return e.programNameLabel; }
    static FilmstripButton& previousButton (Editor& e)            { return e.previousButton; }
    static FilmstripButton& nextButton (Editor& e)                { return e.nextButton; }
    static FilmstripButton& writeButton (Editor& e)               { return e.writeButton; }
    static FilmstripButton& fileButton (Editor& e)                { return e.fileButton; }
    // The index is cast and used as given, so it must be a valid index into knobs.
    static FilmstripSlider& knob (Editor& e, int parameter)       { return e.knobs[(size_t) parameter]; }
    static FilmstripButton& routingButton (Editor& e)             { return e.routingButton; }
    static FilmstripSlider& routingLeds (Editor& e)               { return e.routingLeds; }
    static ThreeStatePushButton& hitPad (Editor& e)               { return e.hitPad; }
    static vuMeter& springMeter (Editor& e)                       { return e.springMeter; }
    static vuMeter& digitalMeter (Editor& e)                      { return e.digitalMeter; }
    static vuMeter& inputMeter (Editor& e)                        { return e.inputMeter; }
    static Editor::myToolTipWindow& tooltipWindow (Editor& e)     { return e.tooltipWindow; }
    // Dereferences uiTimer, so the timer must exist.
    static Editor::UI_Timer& timer (Editor& e)                    { return *e.uiTimer; }
    static const juce::String& lastFolder (Editor& e)             { return e.lastFolder; }
    // Can return null; the panel stays owned by the editor.
    static WejSettingsPanel* settingsPanel (Editor& e)            { return e.settingsPanel.get(); }

    static void tick (Editor& e)                                  { e.uiTimer->timerCallback(); }
    static void selectFirstProgramOfNewBank (Editor& e)           { e.selectFirstProgramOfNewBank(); }
    static void showUpdateCheckResult (Editor& e)                 { e.showUpdateCheckResult(); }
};

} // namespace lorvaneq
