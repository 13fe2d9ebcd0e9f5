// The game window opened from the About screen's corner, played with keys, closed by an
// Escape that reaches the window, by its close button and with the last editor.

#include "WindowTestSupport.h"

using namespace lorvaneq;

using GameWindowTest = AboutScreenTest;

TEST_F (GameWindowTest, TheCornerOpensOneCentredAlwaysOnTopWindowWithTheTitleScreen)
{
    auto* window = openGame();
    ASSERT_NE (window, nullptr);
    EXPECT_FALSE (aboutScreen->isVisible());

    EXPECT_EQ (window->getName(), "Lorvane-Q");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_FALSE (window->isUsingNativeTitleBar());
    EXPECT_EQ (window->getWidth(), 640);
    EXPECT_EQ (window->getHeight(), 480);
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    EXPECT_EQ (window->getBounds().getCentre(), display->userArea.getCentre());

    auto* lcd = window->getSimulator();
    ASSERT_NE (lcd, nullptr);
    EXPECT_EQ (window->getContentComponent(), lcd);
    EXPECT_TRUE (lcd->hasKeyboardFocus (false));
    EXPECT_FALSE (sharedEasterEggGame().isRunning());

    // The title picture fills the frame buffer, which the simulator stretches over itself.
    const auto buffer = currentLcdFrameBuffer();
    const auto* title = reinterpret_cast<const std::uint8_t*> (BinaryData::title_picture_rgb);
    EXPECT_EQ (buffer.getPixelAt (160, 120).getARGB(), juce::Colour (title[3 * (120 * 320 + 160)], title[3 * (120 * 320 + 160) + 1], title[3 * (120 * 320 + 160) + 2]).getARGB());
    const auto shot = lcd->createComponentSnapshot (lcd->getLocalBounds(), true, 1.0f);
    const auto scaledX = 160 * lcd->getWidth() / 320, scaledY = 120 * lcd->getHeight() / 240;
    EXPECT_EQ (shot.getPixelAt (scaledX + 1, scaledY + 1).getARGB(), buffer.getPixelAt (160, 120).getARGB());

    // The About screen again: its corner brings the same window to the front.
    openGame();
    EXPECT_FALSE (aboutScreen->isVisible());
    EXPECT_EQ (GameWindowHandle::getGameWindow(), window);
    EXPECT_EQ (gameWindowsOnDesktop(), 1);
}

TEST_F (GameWindowTest, ResizingKeepsFourToThreeBetweenOnceAndTwiceTheSize)
{
    auto* window = openGame();
    ASSERT_NE (window, nullptr);
    auto* constrainer = window->getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    struct Case { int width, height, expectedWidth, expectedHeight; };
    for (const auto& c : std::vector<Case> { { 800, 600, 800, 600 }, { 2000, 2000, 1280, 960 }, { 100, 100, 640, 480 } })
    {
        const auto old = window->getBounds();
        constrainer->setBoundsForComponent (window, old.withSize (c.width, c.height), false, false, true, true);
        EXPECT_EQ (window->getWidth(), c.expectedWidth);
        EXPECT_EQ (window->getHeight(), c.expectedHeight);
        EXPECT_EQ (window->getSimulator()->getBounds(), window->getContentComponent()->getBounds());
    }
}

TEST_F (GameWindowTest, KeysPlayTheGameAndModifiedKeysAreUsedUp)
{
    auto* window = openGame();
    ASSERT_NE (window, nullptr);
    auto& game = sharedEasterEggGame();

    EXPECT_TRUE (pressKey (*window, juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FALSE (game.isRunning());

    EXPECT_TRUE (pressKey (*window, juce::KeyPress (juce::KeyPress::spaceKey)));
    ASSERT_TRUE (game.isRunning());
    EXPECT_EQ (game.getState().column, 7);

    EXPECT_TRUE (pressKey (*window, juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (game.getState().column, 6);
    pressKey (*window, juce::KeyPress (juce::KeyPress::rightKey));
    pressKey (*window, juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (game.getState().column, 8);

    EXPECT_TRUE (pressKey (*window, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (pressKey (*window, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (pressKey (*window, juce::KeyPress ('a')));
    EXPECT_EQ (game.getState().column, 8);

    const auto rotation = game.getState().rotation;
    const auto piece = game.getState().currentPiece;
    pressKey (*window, juce::KeyPress (juce::KeyPress::upKey));
    if (pieceTable[static_cast<std::size_t> (piece)].maxRotation > 0)
    {
        EXPECT_NE (game.getState().rotation, rotation);
    }

    // The frames run: the piece steps down, and down makes it fall fast.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return game.getState().row >= 0; }));
    const auto row = game.getState().row;
    for (int i = 0; i < 6; ++i)
    {
        pressKey (*window, juce::KeyPress (juce::KeyPress::downKey));
        uitest::pumpMessages (70);
    }
    EXPECT_GE (game.getState().row, row + 4);

    // What the game drew is on the screen: the falling piece's colour in its cells.
    const auto& state = game.getState();
    const auto colour = juce::Colour (rgb565ToArgb (rgb888To565 (pieceTable[static_cast<std::size_t> (state.currentPiece)].colour))).getARGB();
    bool pieceOnScreen = false;
    uitest::pumpMessages (40);
    auto* lcd = window->getSimulator();
    const auto shot = lcd->createComponentSnapshot (lcd->getLocalBounds(), true, 1.0f);
    for (int y = 0; y < lcd->getHeight(); y += 2)
        for (int x = 0; x < lcd->getWidth() * 192 / 320; x += 2)
            pieceOnScreen = pieceOnScreen || shot.getPixelAt (x, y).getARGB() == colour;
    EXPECT_TRUE (pieceOnScreen);
}

TEST_F (GameWindowTest, EscapeIsTheGamesWhileItHasTheKeyboardAndClosesTheWindowOtherwise)
{
    auto* window = openGame();
    ASSERT_NE (window, nullptr);
    pressKey (*window, juce::KeyPress (juce::KeyPress::spaceKey));
    ASSERT_TRUE (sharedEasterEggGame().isRunning());

    // The game has the keyboard: it uses the key up, and play goes on.
    EXPECT_TRUE (pressKey (*window, juce::KeyPress (juce::KeyPress::escapeKey)));
    uitest::pumpMessages (50);
    EXPECT_EQ (GameWindowHandle::getGameWindow(), window);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (sharedEasterEggGame().isRunning());

    // An Escape that reaches the window itself hides it and deletes it on the next message.
    juce::Component& windowItself = *window;
    EXPECT_TRUE (windowItself.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window->isVisible());

    EXPECT_TRUE (pumpMessagesUntil ([] { return GameWindowHandle::getGameWindow() == nullptr; }));
    EXPECT_FALSE (sharedEasterEggGame().isRunning());
    EXPECT_FALSE (currentLcdFrameBuffer().isValid());
    EXPECT_EQ (gameWindowsOnDesktop(), 0);

    // The corner opens a new one.
    EXPECT_NE (openGame(), nullptr);
}

TEST_F (GameWindowTest, TheCloseButtonDeletesTheWindow)
{
    auto* window = openGame();
    ASSERT_NE (window, nullptr);
    auto* closeButton = window->getCloseButton();
    ASSERT_NE (closeButton, nullptr);

    closeButton->triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([] { return GameWindowHandle::getGameWindow() == nullptr; }));
    EXPECT_FALSE (currentLcdFrameBuffer().isValid());
}

TEST_F (GameWindowTest, TheWindowClosesWithTheLastEditorAndLeavesNoTimerRunning)
{
    // Another editor's About screen.
    auto second = std::make_unique<WejAboutScreen>();
    auto* window = openGame();
    ASSERT_NE (window, nullptr);
    pressKey (*window, juce::KeyPress (juce::KeyPress::spaceKey));
    ASSERT_TRUE (sharedEasterEggGame().isRunning());
    EXPECT_EQ (GameWindowHandle::getHolderCount(), 2);

    // The editor that opened it goes: another editor is still open, and so is the game.
    aboutScreen.reset();
    EXPECT_EQ (GameWindowHandle::getGameWindow(), window);
    EXPECT_TRUE (sharedEasterEggGame().isRunning());

    second.reset();
    EXPECT_EQ (GameWindowHandle::getHolderCount(), 0);
    EXPECT_EQ (GameWindowHandle::getGameWindow(), nullptr);
    EXPECT_EQ (gameWindowsOnDesktop(), 0);
    EXPECT_FALSE (sharedEasterEggGame().isRunning());
    EXPECT_FALSE (currentLcdFrameBuffer().isValid());

    // No frame runs any more.
    const auto state = sharedEasterEggGame().getState();
    uitest::pumpMessages (200);
    EXPECT_EQ (sharedEasterEggGame().getState().frameCounter, state.frameCounter);
    EXPECT_EQ (sharedEasterEggGame().getState().row, state.row);
}

TEST_F (GameWindowTest, PaintingTakesNoKeyboardFocusAndTwoSimulatorsShareOneBuffer)
{
    auto* window = openGame();
    ASSERT_NE (window, nullptr);
    auto* lcd = window->getSimulator();

    // Something else takes the keyboard; the game's frames repaint without taking it back.
    juce::TextEditor text;
    text.setBounds (100, 100, 200, 24);
    editor.addAndMakeVisible (text);
    editor.toFront (true);
    text.grabKeyboardFocus();
    ASSERT_TRUE (text.hasKeyboardFocus (false));
    lcd->createComponentSnapshot (lcd->getLocalBounds());
    uitest::pumpMessages (150);
    EXPECT_TRUE (text.hasKeyboardFocus (false));
    EXPECT_FALSE (lcd->hasKeyboardFocus (false));

    // A click on the game gives it the keyboard.
    click (*lcd, { 100, 100 });
    EXPECT_TRUE (lcd->hasKeyboardFocus (false));

    // A second simulator shares the frame buffer, which outlives the first of the two.
    {
        LCD_Simulator second;
        EXPECT_TRUE (currentLcdFrameBuffer().isValid());
    }
    ASSERT_TRUE (currentLcdFrameBuffer().isValid());
    lcdFillRect (0, 0, 320, 240, rgb565::red);
    uitest::pumpMessages (100);
    const auto shot = lcd->createComponentSnapshot (lcd->getLocalBounds());
    EXPECT_EQ (shot.getPixelAt (lcd->getWidth() / 2, lcd->getHeight() / 2).getARGB(), 0xfff80000u);
}
