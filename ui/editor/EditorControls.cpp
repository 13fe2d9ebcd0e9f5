// The editor's controls: setting up knobs and keys, the road from a knob to its
// parameter, the small handlers, the tool tips, and the 50 ms poll that mirrors the
// processor on screen.

#include "Editor.h"

#include "dialogs/WejSettingsPanel.h"
#include "platform/ForegroundWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lorvaneq
{

namespace
{
    // A knob sweeps its whole range over this many pixels of drag.
    constexpr int knobDragPixels = 128;
    // The value pop-up stays this long after the mouse leaves.
    constexpr int popupHoverTimeoutMs = 2000;
    // Fade of the settings panel when it closes.
    constexpr int settingsFadeMs = 150;
    // The update notice can appear on this tick of each cycle of 101.
    constexpr std::int32_t updateNoticeTick = 49;
    constexpr std::int32_t lastTick = 100;
    // The hit pad's note: channel 1, the middle of the keyboard.
    constexpr int hitPadChannel = 1;
    constexpr int hitPadNote = 64;
}

//==============================================================================
void LorvaneqAudioProcessorEditor::setupKnob (int parameterIndex, FilmstripSlider& knob, const juce::Image& image,
                                              int frameCount, int x, int y, bool enabled)
{
    knob.setFilmstripImage (image, frameCount);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setBounds (x, y, knob.getFrameWidth(), knob.getFrameHeight());

    // Right and up turn it: the value at the press plus (right + up) / 128, within 0..1.
    knob.setSliderSnapsToMousePosition (false);
    knob.setMouseDragSensitivity (knobDragPixels);

    const juce::String parameterId (parameterDefinitions[parameterIndex].id);
    knob.addListener (this);
    knob.setComponentID (parameterId);
    knob.addMouseListener (contextMenu.get(), false);

    addAndMakeVisible (knob);
    knob.setTooltip (getHelpText (parameterId));

    knob.setPopupDisplayEnabled (true, false, this, popupHoverTimeoutMs);
    knob.setTextValueSuffix (audioProcessor.getParameterValueText (parameterIndex));
    knob.onDragStart = [this, &knob, parameterIndex] { knobTextLambda (knob, parameterIndex); };
    knob.onValueChange = knob.onDragStart;

    knob.setEnabled (enabled);
}

void LorvaneqAudioProcessorEditor::setupButton (FilmstripButton& button, const juce::Image& image, int x, int y)
{
    button.setFilmstripImage (image);
    button.setBounds (x, y, button.getFrameWidth(), button.getFrameHeight());
    takesNoKeyboardFocus (button);
    addAndMakeVisible (button);
}

void LorvaneqAudioProcessorEditor::takesNoKeyboardFocus (juce::Button& key)
{
    // Like the knobs, the editor's keys are played with the mouse only. A key that kept the
    // focus after its click would take the keys meant for others: Return or space would
    // click it again (the file key's menu behind the settings panel), and the host's
    // shortcuts would not reach the host. Inside a host the focus also leaves the editor's
    // window and comes back on each click into it, and the framework then hands the
    // keyboard back to the component that had it: a key holding it would take it from the
    // program name's in-place editor or from a message box opened by that click.
    key.setWantsKeyboardFocus (false);
}

void LorvaneqAudioProcessorEditor::clicksLeaveTheKeyboard (juce::Component& component)
{
    // On a click, the framework looks for the keyboard's taker from the clicked component
    // upwards: finding none in the editor, it goes on into the editor's parent and hands
    // the keyboard to the first control there that takes it (the standalone window's
    // "Settings..." key, a host's own controls), which Return or space would then press.
    // Parts that take the keyboard themselves (the message boxes' keys, the slot list, the
    // name's in-place editor) still take it on a click.
    if (! component.getWantsKeyboardFocus())
        component.setMouseClickGrabsKeyboardFocus (false);

    for (auto* child : component.getChildren())
        clicksLeaveTheKeyboard (*child);
}

//==============================================================================
void LorvaneqAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    const int index = audioProcessor.findParameterIndex (slider->getComponentID());

    if (index < 0)
        return;

    // The parameter's own change path: the engines and the controller echo, then the host.
    audioProcessor.getWejParameter (index).setValueNotifyingHost ((float) slider->getValue());
}

void LorvaneqAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    const int index = audioProcessor.findParameterIndex (button->getComponentID());

    if (index < 0)
        return;

    audioProcessor.getWejParameter (index).setValueNotifyingHost (button->getToggleState() ? 1.0f : 0.0f);
}

//==============================================================================
void LorvaneqAudioProcessorEditor::previousProgramLambda()
{
    stepProgram (false);
}

void LorvaneqAudioProcessorEditor::nextProgramLambda()
{
    stepProgram (true);
}

void LorvaneqAudioProcessorEditor::fileMenuLambda()
{
    showMainMenu();
}

void LorvaneqAudioProcessorEditor::programNameEditedLambda()
{
    // The program in force takes the name (cut to 127 bytes on a character boundary); the
    // bank keeps its stored name until the program is written.
    audioProcessor.setCurrentProgramRecordName (programNameLabel.getText());
}

void LorvaneqAudioProcessorEditor::routingButtonLambda()
{
    // 0, 1, 2, 0, ...: the next whole routing above the present value. The engines take
    // it and the host is told, as one complete gesture, so that what the host shows and
    // records is what plays; the LEDs follow at the next tick.
    auto& routing = audioProcessor.getWejParameter (editorlayout::routingParameter);
    const int maxValue = routing.getMaxValue();
    int next = (int) (routing.getValue() * (float) maxValue) + 1;

    if (next > maxValue)
        next = 0;

    routing.beginChangeGesture();
    routing.setValueNotifyingHost ((float) next / (float) maxValue);
    routing.endChangeGesture();
}

void LorvaneqAudioProcessorEditor::hitPadLambda()
{
    // The nearer the press is to the pad's centre, the harder the kick: 127 at the centre,
    // 0 in the corners.
    const auto position = hitPad.getMouseXYRelative();
    const int cx = hitPad.getWidth() / 2;
    const int cy = hitPad.getHeight() / 2;

    if (cx <= 0 || cy <= 0)
        return;

    const int ax = cx - std::abs (cx - position.x);
    const int ay = cy - std::abs (cy - position.y);
    const float nearness = (float) ay / (float) cy + (float) ax / (float) cx;
    const auto velocity = std::clamp ((int) std::nearbyint (nearness * 0.5f * 127.0f), 0, 127);

    // The processor turns the note into a kick that the audio thread applies at its next block.
    audioProcessor.handleMidiMessage (juce::MidiMessage::noteOn (hitPadChannel, hitPadNote, (juce::uint8) velocity));
}

void LorvaneqAudioProcessorEditor::knobTextLambda (FilmstripSlider& knob, int parameterIndex)
{
    knob.setTextValueSuffix (audioProcessor.getParameterValueText (parameterIndex));
}

void LorvaneqAudioProcessorEditor::settingsClosedLambda()
{
    setInterceptsMouseClicks (true, true);

    if (settingsPanel != nullptr)
    {
        if (settingsPanel->isShowing())
            settingsPanel->animator.fadeOut (settingsPanel.get(), settingsFadeMs);

        settingsPanel->setVisible (false);

        // Held by an editor without a parent, the panel kept the rest of the editor modal.
        if (settingsPanel->isCurrentlyModal (false))
            settingsPanel->exitModalState (0);

        if (auto* parent = settingsPanel->getParentComponent())
            parent->removeChildComponent (settingsPanel.get());
    }

    tooltipWindow.enabled = audioProcessor.getGlobalSetting (showToolTipsSetting) > 0;

    const bool showMeters = audioProcessor.getGlobalSetting (showVuMetersSetting) > 0;
    springMeter.setVisible (showMeters);
    digitalMeter.setVisible (showMeters);
    inputMeter.setVisible (showMeters);
}

//==============================================================================
void LorvaneqAudioProcessorEditor::UI_Timer::timerCallback()
{
    editor->tick();
}

void LorvaneqAudioProcessorEditor::tick()
{
    // Knobs and LEDs take their parameters' values silently: no listener, no host call.
    for (int i = 0; i < numParameters; ++i)
        if (auto* slider = dynamic_cast<juce::Slider*> (findChildWithID (parameterDefinitions[i].id)))
            slider->setValue ((double) audioProcessor.getWejParameter (i).getValue(), juce::dontSendNotification);

    if (audioProcessor.getCurrentProgram() != lastProgramShown)
        refreshProgramName ({});

    // A newer version found by the start-up check is announced on tick 49 of each cycle.
    const auto tickNow = uiTimer->tickCounter;
    uiTimer->tickCounter = tickNow + 1;

    if (uiTimer->tickCounter > lastTick)
        uiTimer->tickCounter = 0;
    else if (tickNow == updateNoticeTick && audioProcessor.getUpdateStatus() == lorvaneq::updateAvailable
             && ! isShowingDialog())
        showUpdateCheckResult();   // otherwise the status stays, for a later cycle

    // With the meters switched off they keep their last level.
    if (audioProcessor.getGlobalSetting (showVuMetersSetting) < 1)
        return;

    const auto levels = audioProcessor.getMeterLevels();
    springMeter.setLevel (levels.spring);
    digitalMeter.setLevel (levels.digital);
    inputMeter.setLevel (levels.input);
}

//==============================================================================
LorvaneqAudioProcessorEditor::myToolTipWindow::myToolTipWindow()
    : juce::TooltipWindow (nullptr, editorlayout::toolTipDelayMs)
{
}

juce::String LorvaneqAudioProcessorEditor::myToolTipWindow::getTipFor (juce::Component& component)
{
    if (! enabled)
        return {};

    if (! isThisProcessInFront() || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return {};

    if (auto* client = dynamic_cast<juce::TooltipClient*> (&component))
        if (! component.isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();

    return {};
}

} // namespace lorvaneq
