#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// What the in-editor dialogs share: their dark panel, their buttons and their fades.
namespace DialogLook
{
    // The panel: near black and 94 % opaque, so the editor shows faintly through.
    inline const juce::Colour panelColour { 0xf0101010 };

    // The fade in and out of a dialog, in milliseconds.
    constexpr int fadeMilliseconds = 150;

    // Black with white text, 0xff5b5b5b while on, the pointing-hand cursor, and the dialog
    // as its listener.
    void styleButton (juce::TextButton& button, juce::Button::Listener& dialog);

    // Hides a dialog, fading it out when it is on screen.
    void fadeOutAndHide (juce::Component& dialog, juce::ComponentAnimator& animator);
}

} // namespace lorvaneq
