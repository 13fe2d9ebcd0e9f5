/*
 * Shows the shared LCD frame buffer scaled over the component, ticks the shared game once per
 * animation frame and routes key presses to it. Construction takes a share of the frame buffer,
 * stops any game in progress and paints the title picture, so each new simulator starts on the
 * title screen. Destruction stops the game again before releasing its share.
 */
#include "LCD_Simulator.h"

#include "LcdDrawing.h"
#include "SharedEasterEggGame.h"

namespace lorvaneq
{

LCD_Simulator::LCD_Simulator()
{
    setOpaque (true);
    setSize (initialWidth, initialHeight);
    frameBuffer = acquireLcdFrameBuffer();
    sharedEasterEggGame().stop();
    lcdDrawTitlePicture();
    setWantsKeyboardFocus (true);
    addKeyListener (this);
    setFramesPerSecond (30);
}

LCD_Simulator::~LCD_Simulator()
{
    sharedEasterEggGame().stop();
    removeKeyListener (this);
    frameBuffer.reset();
}

void LCD_Simulator::mouseDown (const juce::MouseEvent&)
{
    grabKeyboardFocus();
}

void LCD_Simulator::paint (juce::Graphics& g)
{
    // Low-quality resampling keeps the enlarged 320 x 240 pixels sharp instead of blurring them.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (*frameBuffer, 0, 0, getWidth(), getHeight(), 0, 0, LcdSurface::width, LcdSurface::height);
}

void LCD_Simulator::update()
{
    auto& game = sharedEasterEggGame();

    if (game.isRunning())
        game.tick();
}

bool LCD_Simulator::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto modifiers = key.getModifiers();

    // Keys held with Shift, Ctrl or Alt are swallowed without a move.
    if (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
        return true;

    auto& game = sharedEasterEggGame();
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::leftKey)
        game.movePiece (-1);
    else if (code == juce::KeyPress::rightKey)
        game.movePiece (+1);
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::spaceKey)
        game.rotatePiece();
    else if (code == juce::KeyPress::downKey)
        game.requestFastDrop();

    return true;
}

bool LCD_Simulator::keyStateChanged (bool, juce::Component*)
{
    return true;
}

} // namespace lorvaneq
