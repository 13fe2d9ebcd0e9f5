#include "InnerDialog.h"

#include "DialogLook.h"

namespace lorvaneq
{

namespace
{
    // The dialog's own geometry; the owner gives width, height and button margin.
    namespace layout
    {
        constexpr int defaultWidth = 320;
        constexpr int defaultHeight = 160;
        // The owner always sets its own margin; this one suits the default width, with the
        // two buttons 40 pixels apart.
        constexpr int defaultButtonMargin = 20;

        constexpr int buttonWidth = 120;
        constexpr int buttonHeight = 40;
        // Buttons stand this far above the bottom edge (their top at height - 50).
        constexpr int buttonRise = 50;

        inline juce::Rectangle<int> title (int width, int)           { return { 10, 10, width - 10, 30 }; }
        inline juce::Rectangle<int> message (int width, int height)  { return { 10, 35, width - 10, height - 60 }; }

        inline juce::Rectangle<int> negativeButton (int, int height, int margin)
        {
            return { margin, height - buttonRise, buttonWidth, buttonHeight };
        }

        inline juce::Rectangle<int> affirmativeButton (int width, int height, int margin)
        {
            return { width - margin - buttonWidth, height - buttonRise, buttonWidth, buttonHeight };
        }

        inline juce::Rectangle<int> singleButton (int width, int height)
        {
            return { (width - buttonWidth) / 2, height - buttonRise, buttonWidth, buttonHeight };
        }
    }

    const juce::Colour labelTextColour { 0xfff0f0f0 };
    const juce::Colour titleBarColour { 0xff2a2a2a };
}

InnerDialog::InnerDialog()
    : width (layout::defaultWidth),
      height (layout::defaultHeight),
      buttonMargin (layout::defaultButtonMargin)
{
    titleLabel.setText (TRANS ("TITLE"), juce::dontSendNotification);
    titleLabel.setFont (juce::Font (22.0f).withTypefaceStyle ("Bold"));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setEditable (false, false, false);
    titleLabel.setColour (juce::Label::textColourId, labelTextColour);
    titleLabel.setColour (juce::Label::backgroundColourId, titleBarColour);
    addAndMakeVisible (titleLabel);

    messageLabel.setText (TRANS ("label text"), juce::dontSendNotification);
    messageLabel.setFont (juce::Font (18.0f).withTypefaceStyle ("Regular"));
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setEditable (false, false, false);
    messageLabel.setColour (juce::Label::textColourId, labelTextColour);
    messageLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    addAndMakeVisible (messageLabel);

    // Clicks on the texts reach the panel, which raises itself on a click.
    titleLabel.setInterceptsMouseClicks (false, false);
    messageLabel.setInterceptsMouseClicks (false, false);

    negativeButton.setButtonText (TRANS ("CANCEL"));
    addAndMakeVisible (negativeButton);
    DialogLook::styleButton (negativeButton, *this);

    affirmativeButton.setButtonText ("OK");
    addAndMakeVisible (affirmativeButton);
    DialogLook::styleButton (affirmativeButton, *this);

    // Tab steps through the dialog's own keys only: while it shows, it keeps the keyboard
    // from the parts behind it (the editor's, and the standalone window's own keys).
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    setSize (width, height);
}

InnerDialog::~InnerDialog()
{
    negativeButton.removeListener (this);
    affirmativeButton.removeListener (this);
}

void InnerDialog::setLayout (int newWidth, int newHeight, int newButtonMargin)
{
    width = newWidth;
    height = newHeight;
    buttonMargin = newButtonMargin;

    setSize (width, height);
    titleLabel.setBounds (layout::title (width, height));
    messageLabel.setBounds (layout::message (width, height));
    negativeButton.setBounds (layout::negativeButton (width, height, buttonMargin));
    affirmativeButton.setBounds (layout::affirmativeButton (width, height, buttonMargin));
}

void InnerDialog::showDialog (const juce::String& title, const juce::String& message,
                              const juce::String& affirmativeText, const juce::String& negativeText,
                              juce::ModalComponentManager::Callback* callback)
{
    Request request { title, message, affirmativeText, negativeText,
                      std::unique_ptr<juce::ModalComponentManager::Callback> (callback) };

    if (isCurrentlyModal (false) || ! waitingRequests.empty())
        waitingRequests.push_back (std::move (request));
    else
        present (std::move (request));
}

void InnerDialog::present (Request request)
{
    // Fades in only when not already fully shown.
    animator.fadeIn (this, DialogLook::fadeMilliseconds);

    titleLabel.setText (request.title, juce::dontSendNotification);
    messageLabel.setText (request.message, juce::dontSendNotification);
    affirmativeButton.setButtonText (request.affirmativeText);
    negativeButton.setButtonText (request.negativeText);

    if (request.callback != nullptr)
    {
        affirmativeButton.setBounds (layout::affirmativeButton (width, height, buttonMargin));
        negativeButton.setVisible (true);

        // Raised once, here: the modal state keeps it in front of the user until answered.
        toFront (false);
        enterModalState (true, request.callback.release(), false);
    }
    else
    {
        negativeButton.setVisible (false);
        affirmativeButton.setBounds (layout::singleButton (width, height));
        toFront (true);
    }
}

void InnerDialog::buttonClicked (juce::Button* button)
{
    // Does nothing for a notice, which is not modal. The framework hands the answer to the
    // callback afterwards, from the message loop.
    exitModalState (button == &affirmativeButton ? 1 : 0);

    DialogLook::fadeOutAndHide (*this, animator);

    // The framework delivers the answer from a message posted as the modal state ended;
    // the next request follows in a message of its own, after it.
    if (! waitingRequests.empty())
        triggerAsyncUpdate();
}

void InnerDialog::handleAsyncUpdate()
{
    if (waitingRequests.empty() || isCurrentlyModal (false))
        return;

    auto next = std::move (waitingRequests.front());
    waitingRequests.pop_front();
    present (std::move (next));
}

void InnerDialog::paint (juce::Graphics& g)
{
    g.fillAll (DialogLook::panelColour);
}

void InnerDialog::focusOfChildComponentChanged (FocusChangeType)
{
    // Inside a host, a click into the editor takes the keyboard from the plug-in's window and
    // gives it back, and the framework then hands it to the component that had it before
    // the click: a notice's key, even when the click opened a modal part of the owner in
    // front of the notice (the program name's in-place editor, the slot selector). Keys sent
    // there reach neither, and the next click on the notice would drop the name being
    // edited. The notice blocks nothing, so the part in front takes the keyboard back.
    if (! hasKeyboardFocus (true))
        return;

    auto* inFront = getCurrentlyModalComponent();
    auto* owner = getParentComponent();

    if (inFront != nullptr && inFront != this && owner != nullptr && owner->isParentOf (inFront))
        inFront->grabKeyboardFocus();
}

void InnerDialog::mouseDown (const juce::MouseEvent&)
{
    toFront (true);
}

} // namespace lorvaneq
