#include "WriteProgramSelector.h"

#include "DialogLook.h"

namespace lorvaneq
{

namespace
{
    // The panel and its children, in the panel's own coordinates.
    namespace layout
    {
        constexpr int width = 600;
        constexpr int height = 200;

        inline const juce::Rectangle<int> title        { 24, 24, 552, 56 };
        inline const juce::Rectangle<int> programList  { 24, 100, 552, 32 };
        inline const juce::Rectangle<int> cancelButton { 128, 150, 150, 40 };
        inline const juce::Rectangle<int> writeButton  { 320, 150, 150, 40 };
    }
}

WriteProgramSelector::WriteProgramSelector()
{
    // Tab steps through the panel's own list and keys only, as long as it shows.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    titleLabel.setText (TRANS ("CHOOSE PROGRAM LOCATION"), juce::dontSendNotification);
    titleLabel.setFont (juce::Font (26.0f).withTypefaceStyle ("Regular"));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setEditable (false, false, false);
    titleLabel.setBounds (layout::title);
    addAndMakeVisible (titleLabel);

    programCombo.setEditableText (false);
    programCombo.setBounds (layout::programList);
    addAndMakeVisible (programCombo);

    cancelButton.setButtonText (TRANS ("CANCEL"));
    cancelButton.setBounds (layout::cancelButton);
    addAndMakeVisible (cancelButton);
    DialogLook::styleButton (cancelButton, *this);

    writeButton.setButtonText ("WRITE");
    writeButton.setBounds (layout::writeButton);
    addAndMakeVisible (writeButton);
    DialogLook::styleButton (writeButton, *this);

    setSize (layout::width, layout::height);
}

WriteProgramSelector::~WriteProgramSelector()
{
    cancelButton.removeListener (this);
    writeButton.removeListener (this);
}

void WriteProgramSelector::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
        selectedSlot = -1;
    else if (button == &writeButton)
        selectedSlot = programCombo.getSelectedId() - 1;
    else
        return;

    // The modal state ends first: hiding a modal component would end it with 0 instead of
    // the answer.
    exitModalState (selectedSlot);
    DialogLook::fadeOutAndHide (*this, animator);
}

void WriteProgramSelector::paint (juce::Graphics& g)
{
    g.fillAll (DialogLook::panelColour);
}

void WriteProgramSelector::mouseDown (const juce::MouseEvent&)
{
    toFront (true);
}

void WriteProgramSelector::visibilityChanged()
{
    // Raised once when shown, above whatever the owner added or raised meanwhile.
    if (isVisible())
        toFront (true);
}

} // namespace lorvaneq
