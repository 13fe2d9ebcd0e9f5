// The About screen over a stand-in editor in a real window.

#include "WindowTestSupport.h"

using namespace lorvaneq;

using WejAboutScreenTest = AboutScreenTest;

namespace
{
    // Finds the version label by component name among the screen's direct children. It returns
    // null if no child has that name or the child is not a `Label`.
    juce::Label* versionLine (WejAboutScreen& screen)
    {
        for (auto* child : screen.getChildren())
            if (child->getName() == "lblVersionInfo")
                return dynamic_cast<juce::Label*> (child);
        return nullptr;
    }
}

TEST_F (WejAboutScreenTest, IsLaidOutToItsSizeWithTheVersionLineUnderThePanel)
{
    // Built without a parent, the screen takes its size from the primary display's user area.
    WejAboutScreen screen;

    // With no parent it takes the display's user area.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (screen.getWidth(), display->userArea.getWidth());
    EXPECT_EQ (screen.getHeight(), display->userArea.getHeight());

    auto* label = versionLine (screen);
    ASSERT_NE (label, nullptr);
    EXPECT_TRUE (label->isVisible());
    // Until `show()` writes the version, the label keeps the text it was built with.
    EXPECT_EQ (label->getText(), "label text");
    EXPECT_EQ (label->getFont().getHeight(), 12.0f);
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE (label->isEditableOnSingleClick());
    EXPECT_FALSE (label->isEditableOnDoubleClick());

    // At 800 × 430 the 710-wide label is centred: (800 - 710) / 2 = 45. It sits at a fixed y of
    // 380, 24 rows tall.
    screen.setSizeAndLayout (800, 430);
    EXPECT_EQ (screen.getBounds(), juce::Rectangle<int> (0, 0, 800, 430));
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (45, 380, 710, 24));

    // 0 takes the parent's size.
    juce::Component parent;
    parent.setSize (640, 300);
    parent.addChildComponent (screen);
    // Zero width and height take the parent's 640 × 300. The label keeps its 710 width and y 380,
    // so it is centred at (640 - 710) / 2 = -35 and lies below the 300-row screen.
    screen.setSizeAndLayout (0, 0);
    EXPECT_EQ (screen.getBounds(), juce::Rectangle<int> (0, 0, 640, 300));
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (-35, 380, 710, 24));
}

TEST_F (WejAboutScreenTest, ShowWritesTheVersionAndBuildDateAndFadesIn)
{
    // The fixture's screen was added to the editor as a hidden child, laid out to the editor's
    // size.
    auto& screen = *aboutScreen;
    EXPECT_FALSE (screen.isVisible());

    screen.show();
    const auto text = versionLine (screen)->getText();
    const auto built = juce::Time::getCompilationDate();
    // `show()` builds the text from the compilation date: day of month, short month name and year,
    // ending with a space.
    EXPECT_EQ (text, "Version: 1.0.2 - build date: " + juce::String (built.getDayOfMonth()) + " "
                         + built.getMonthName (true) + " " + juce::String (built.getYear()) + " ");
    EXPECT_TRUE (screen.isVisible());
    // `show()` brings the screen in front of the editor's other children.
    EXPECT_EQ (editor.getIndexOfChildComponent (&screen), editor.getNumChildComponents() - 1);

    // The fade-in runs on the message loop, so messages are pumped until the alpha reaches 1.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return screen.getAlpha() == 1.0f; }));

    // Shown again while fully shown: nothing flickers, it stays in front.
    screen.show();
    // Fifty passes of the message loop give a repeated `show()` time to start any fade it would
    // start.
    uitest::pumpMessages (50);
    EXPECT_TRUE (screen.isVisible());
    EXPECT_EQ (screen.getAlpha(), 1.0f);
}

TEST_F (WejAboutScreenTest, AnyClickFadesItOutAndOnlyTheCornerOpensTheGame)
{
    // The screen is 800 × 430. The cases place the game corner at x above 780 and y above 410:
    // (781, 411) and (799, 429) open the game, while (780, 420) and (790, 410) do not. Any button
    // opens it there.
    struct Case { juce::Point<int> position; juce::ModifierKeys button; bool opensGame; };
    const std::vector<Case> cases {
        { { 400, 200 }, juce::ModifierKeys::leftButtonModifier, false },
        { { 400, 200 }, juce::ModifierKeys::rightButtonModifier, false },
        { { 400, 200 }, juce::ModifierKeys::middleButtonModifier, false },
        { { 780, 420 }, juce::ModifierKeys::leftButtonModifier, false },
        { { 790, 410 }, juce::ModifierKeys::leftButtonModifier, false },
        { { 781, 411 }, juce::ModifierKeys::leftButtonModifier, true },
        { { 799, 429 }, juce::ModifierKeys::leftButtonModifier, true },
        { { 790, 420 }, juce::ModifierKeys::rightButtonModifier, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position.toString());
        // Each case shows the screen again, because every click hides it.
        showAboutScreen();

        click (*aboutScreen, c.position, c.button);
        EXPECT_FALSE (aboutScreen->isVisible());
        auto* window = GameWindowHandle::getGameWindow();
        EXPECT_EQ (window != nullptr, c.opensGame);

        // Closing the window leaves the next case with no game open. The count below must be 0
        // whether or not this case opened one.
        if (window != nullptr)
            window->closeButtonPressed();
        EXPECT_EQ (gameWindowsOnDesktop(), 0);
    }
}

TEST_F (WejAboutScreenTest, AClickOnTheVersionLineLeavesItShown)
{
    showAboutScreen();
    // y 390 falls on the version label's rows (380..404), while y 370 is just above it.
    click (*aboutScreen, { 400, 390 });
    EXPECT_TRUE (aboutScreen->isVisible());
    click (*aboutScreen, { 400, 370 });
    EXPECT_FALSE (aboutScreen->isVisible());
}

TEST_F (WejAboutScreenTest, PaintsTheAboutPictureUnscaled)
{
    // The picture must be exactly the screen's 800 × 430 to be drawn 1:1 without scaling.
    const auto picture = juce::ImageCache::getFromMemory (BinaryData::LorvaneQ_About_png, BinaryData::LorvaneQ_About_pngSize);
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 800);
    EXPECT_EQ (picture.getHeight(), 430);

    // The picture lies unscaled over the editor: transparent around the panel, dark on
    // it, the yellow mark in the corner.
    const auto before = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    // Made visible directly rather than through `show()`, between two snapshots of the same
    // editor.
    aboutScreen->setVisible (true);
    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);

    for (const auto& [x, y] : std::vector<std::pair<int, int>> { { 100, 10 }, { 100, 390 }, { 400, 200 }, { 785, 415 }, { 795, 425 } })
    {
        // The expected pixel is the editor's own pixel overlaid with the picture's pixel at the
        // same coordinates. Any scaling or offset would sample a different picture pixel; the
        // tolerance of 2 allows for blending.
        const auto expected = before.getPixelAt (x, y).overlaidWith (picture.getPixelAt (x, y));
        const auto actual = shot.getPixelAt (x, y);
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 2) << x << ", " << y;
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 2) << x << ", " << y;
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 2) << x << ", " << y;
    }
    // The picture is transparent at (100, 10), so the editor shows through unchanged there, while
    // at the centre the picture changes the pixel.
    EXPECT_EQ (shot.getPixelAt (100, 10), before.getPixelAt (100, 10));
    EXPECT_NE (shot.getPixelAt (400, 200), before.getPixelAt (400, 200));
}

// Run by ctest apart, with no display at all.
TEST (WejAboutScreenWithoutDisplay, BuildsAndLaysOut)
{
    // Runs only when no display is attached; with one it is skipped.
    if (uitest::displayIsAttached())
        GTEST_SKIP() << "a display is attached";

    WejAboutScreen screen;
    // Without a display there is no user area, so an unparented screen has empty bounds until
    // `setSizeAndLayout`.
    EXPECT_EQ (screen.getBounds(), juce::Rectangle<int>());
    screen.setSizeAndLayout (800, 430);
    EXPECT_EQ (screen.getBounds(), juce::Rectangle<int> (0, 0, 800, 430));
    EXPECT_EQ (versionLine (screen)->getBounds(), juce::Rectangle<int> (45, 380, 710, 24));
}
