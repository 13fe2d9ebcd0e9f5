#include "DialogLook.h"

namespace lorvaneq
{

namespace DialogLook
{
    void styleButton (juce::TextButton& button, juce::Button::Listener& dialog)
    {
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff000000));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff5b5b5b));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.addListener (&dialog);
    }

    void fadeOutAndHide (juce::Component& dialog, juce::ComponentAnimator& animator)
    {
        // The animator fades a proxy image of the dialog and hides the dialog itself at once.
        if (dialog.isShowing())
            animator.fadeOut (&dialog, fadeMilliseconds);

        dialog.setVisible (false);
    }
}

} // namespace lorvaneq
