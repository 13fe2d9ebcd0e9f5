#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

namespace lorvaneq
{

// A small colour LCD for the hidden game: shows the shared 320 x 240 frame buffer stretched
// over the component with sharp pixels, runs the game 30 frames a second and turns key
// presses into game moves. It holds the shared frame buffer for as long as it lives.
class LCD_Simulator : public juce::AnimatedAppComponent,
                      public juce::KeyListener
{
public:
    static constexpr int initialWidth = 640;
    static constexpr int initialHeight = 480;

    LCD_Simulator();
    ~LCD_Simulator() override;

    // A click takes the keyboard focus.
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    // The drawing scales to any size.
    void resized() override {}
    // One frame: a tick of the game while one runs.
    void update() override;

    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;
    // Arrows and space play the game (when Shift, Ctrl and Alt are up). Every key is used
    // up here, Escape included, so the game is not closed from under the player's fingers.
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    // Key releases play no part in the game, but they are used up too: the window's close
    // button takes Escape as its shortcut, and the framework fires a shortcut from the
    // key-state changes that reach the window.
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

private:
    std::shared_ptr<juce::Image> frameBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Simulator)
};

} // namespace lorvaneq
