// The editor's construction, layout, painting and teardown.

#include "Editor.h"

#include "dialogs/WejSettingsPanel.h"
#include "platform/HostKeyboard.h"

#include "BinaryData.h"

namespace lorvaneq
{

namespace
{
    juce::Image embeddedImage (const char* data, int size)
    {
        // The cache keeps one decoded image per embedded PNG: the 17 small knobs share one strip.
        return juce::ImageCache::getFromMemory (data, size);
    }

    void placeMeter (juce::Component& editor, vuMeter& meter, const editorlayout::Box& box)
    {
        meter.setBounds (box.x, box.y, box.width, box.height);
        meter.background = juce::Colour (0xff202020);
        meter.setSegmentCounts (editorlayout::meterGreenSegments, editorlayout::meterYellowSegments,
                                editorlayout::meterRedSegments);
        editor.addAndMakeVisible (meter);
    }
}

LorvaneqAudioProcessorEditor::LorvaneqAudioProcessorEditor (LorvaneqAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      audioProcessor (owner)
{
    using namespace editorlayout;

    setSize (editorWidth, editorHeight);

    tooltipWindow.enabled = audioProcessor.getGlobalSetting (showToolTipsSetting) > 0;
    tooltipLookAndFeel.setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xff2d0f02));
    tooltipLookAndFeel.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xffe2dd20));
    tooltipLookAndFeel.setColour (juce::TooltipWindow::textColourId, juce::Colour (0xff101010));
    tooltipWindow.setLookAndFeel (&tooltipLookAndFeel);

    // The message box lies beneath every other child until it is shown.
    innerDialog.setLayout (dialogWidth, dialogHeight, dialogButtonMargin);
    addChildComponent (innerDialog);
    innerDialog.centreWithSize (dialogWidth, dialogHeight);

    contextMenu = std::make_unique<CContextMenu> (&audioProcessor);

    setupButton (previousButton, embeddedImage (BinaryData::prev_png, BinaryData::prev_pngSize),
                 editorlayout::previousButton.x, editorlayout::previousButton.y);
    previousButton.setRepeatSpeed (programRepeatDelayMs, programRepeatIntervalMs);
    setupButton (nextButton, embeddedImage (BinaryData::next_png, BinaryData::next_pngSize),
                 editorlayout::nextButton.x, editorlayout::nextButton.y);
    nextButton.setRepeatSpeed (programRepeatDelayMs, programRepeatIntervalMs);
    setupButton (writeButton, embeddedImage (BinaryData::write_png, BinaryData::write_pngSize),
                 editorlayout::writeButton.x, editorlayout::writeButton.y);
    setupButton (fileButton, embeddedImage (BinaryData::file_png, BinaryData::file_pngSize),
                 editorlayout::fileButton.x, editorlayout::fileButton.y);

    previousButton.onClick = [this] { previousProgramLambda(); };
    nextButton.onClick = [this] { nextProgramLambda(); };
    fileButton.onClick = [this] { fileMenuLambda(); };
    // The write key has no click handler: its presses, like the name label's, reach mouseDown.
    writeButton.addMouseListener (this, false);
    programNameLabel.addMouseListener (this, false);

    const auto& label = editorlayout::programNameLabel;
    programNameLabel.setBounds (label.x, label.y, label.width, label.height);
    const auto storedName = audioProcessor.getProgramName (audioProcessor.getCurrentProgram());
    programNameLabel.setText (storedName.isNotEmpty() ? storedName : juce::String ("Couldn't load Programs!"),
                              juce::dontSendNotification);
    programNameLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    programNameLabel.setColour (juce::Label::textColourId, juce::Colour (0xffabab2a));
    // Editing starts only on a right click; an edit is dropped when the label loses focus.
    programNameLabel.setEditable (false, false, true);
    programNameLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    programNameLabel.onTextChange = [this] { programNameEditedLambda(); };
    addAndMakeVisible (programNameLabel);

    const auto smallKnob = embeddedImage (BinaryData::knob_small_png, BinaryData::knob_small_pngSize);
    const auto largeKnob = embeddedImage (BinaryData::knob_large_png, BinaryData::knob_large_pngSize);

    for (const auto& place : knobPlaces)
        setupKnob (place.parameter, knobs[(size_t) place.parameter], place.large ? largeKnob : smallKnob,
                   knobFrames, place.x, place.y, true);

    setupButton (routingButton, embeddedImage (BinaryData::routing_png, BinaryData::routing_pngSize),
                 editorlayout::routingButton.x, editorlayout::routingButton.y);
    // The LEDs only show the routing: they cannot be dragged.
    setupKnob (routingParameter, routingLeds, embeddedImage (BinaryData::leds_png, BinaryData::leds_pngSize),
               routingLedFrames, editorlayout::routingLeds.x, editorlayout::routingLeds.y, false);
    routingButton.onClick = [this] { routingButtonLambda(); };

    hitPad.setFilmstripImage (embeddedImage (BinaryData::hit_png, BinaryData::hit_pngSize));
    hitPad.repaint();
    const auto& pad = editorlayout::hitPad;
    hitPad.setBounds (pad.x, pad.y, pad.width, pad.height);
    takesNoKeyboardFocus (hitPad);
    addAndMakeVisible (hitPad);
    hitPad.onClick = [this] { hitPadLambda(); };

    // Shown whatever "Show VU Meters" says; with it off they are not fed, and the next
    // close of the settings panel hides them.
    placeMeter (*this, springMeter, editorlayout::springMeter);
    placeMeter (*this, digitalMeter, editorlayout::digitalMeter);
    placeMeter (*this, inputMeter, editorlayout::inputMeter);

    programNameLabel.setTooltip ("Click to open the Program list, right click to edit the Program name.");
    writeButton.setTooltip ("Click to overwrite current Program, right click to select a different Program number.");
    fileButton.setTooltip ("Import/Export presets/banks and other functions.");
    nextButton.setTooltip ("Recall next Program.");
    previousButton.setTooltip ("Recall previous Program.");

    addChildComponent (writeProgramSelector);
    writeProgramSelector.centreWithSize (writeProgramSelector.getWidth(), writeProgramSelector.getHeight());

    aboutScreen.setSizeAndLayout (editorWidth, editorHeight);
    addChildComponent (aboutScreen);

    clicksLeaveTheKeyboard (*this);
    // Inside a host, so do the clicks that bring the editor's window to the front.
    keepClicksFromTakingTheHostsKeyboard();

    // The first poll puts every knob at its parameter's value (without notification) and
    // the name of the program in force on the label; then one every 50 ms.
    uiTimer = std::make_unique<UI_Timer> (*this);
    uiTimer->timerCallback();
    if (! uiTimer->isTimerRunning())
        uiTimer->startTimer (tickIntervalMs);

    lastFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName();
}

LorvaneqAudioProcessorEditor::~LorvaneqAudioProcessorEditor()
{
    // No tick may run while the editor is taken apart.
    uiTimer->stopTimer();
    // The tool-tip window lets go of its look-and-feel before that is destroyed.
    tooltipWindow.setLookAndFeel (nullptr);
    // The members go in reverse order: the MIDI-learn menu first, then the settings panel
    // (which saves the settings) unless the host already deleted it with the rest of the
    // editor's parent, the timer, and the children.
}

void LorvaneqAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto background = embeddedImage (BinaryData::background_png, BinaryData::background_pngSize);

    if (background.isValid() && ! g.isClipEmpty())
        g.drawImageAt (background, 0, 0);
}

void LorvaneqAudioProcessorEditor::resized()
{
}

} // namespace lorvaneq
