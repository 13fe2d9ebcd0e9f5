// The hidden game played with the real keyboard: the game window opened from the About
// screen's corner with the real pointer, on a display with a window manager, and keys
// pressed and released on the X server. The window manager gives the new window the
// focus; the first key must reach the game.

#include "DesktopTestSupport.h"
#include "about/EasterEggWindow.h"
#include "about/GameWindowOwner.h"
#include "about/SharedEasterEggGame.h"
#include "about/WejAboutScreen.h"

#include <X11/keysym.h>

using namespace lorvaneq;

namespace
{
    using namespace uitest;
    using Access = EditorTestAccess;

    class GameWindowKeys : public EditorOnDesktopTest
    {
    protected:
        // The About screen from the product badge, then the game from the screen's corner,
        // both clicked where a user clicks. Returns once the window manager has made the
        // game window the active one; the pointer stays where it clicked.
        EasterEggWindow* openGameWindow()
        {
            auto& about = Access::aboutScreen (*editor);
            input.clickAt (onScreen ({ 100, 25 }));
            if (! RealInput::waitUntil ([&] { return about.isVisible() && about.getAlpha() == 1.0f; }))
                return nullptr;

            input.clickAt (onScreen ({ 790, 420 }));
            auto* game = GameWindowHandle::getGameWindow();
            if (game == nullptr || ! RealInput::waitUntil ([&] { return isActive (*game); }))
                return nullptr;

            // A moment for anything the window's activation set going.
            RealInput::pump (300);
            return GameWindowHandle::getGameWindow();
        }

        static bool gameStarts()
        {
            return RealInput::waitUntil ([] { return sharedEasterEggGame().isRunning(); });
        }

        // The close button of the window's title bar, clicked.
        void closeWithItsButton (EasterEggWindow& game)
        {
            auto* close = game.getCloseButton();
            ASSERT_NE (close, nullptr);
            input.clickAt (centreOnScreen (*close));
        }
    };

    TEST_F (GameWindowKeys, TheFirstUpAfterTheWindowOpensStartsAGameEveryTime)
    {
        // The window's activation and the keyboard focus race each other: every opening
        // must end with the keyboard on the game. A race lost in half the openings would
        // pass this many in a row about once in 30,000 runs.
        constexpr int openings = 15;
        int started = 0;

        for (int opening = 0; opening < openings && ! HasFatalFailure(); ++opening)
        {
            auto* game = openGameWindow();
            ASSERT_NE (game, nullptr) << "opening " << opening;
            ASSERT_FALSE (sharedEasterEggGame().isRunning());

            input.tapKey (XK_Up);
            started += gameStarts() ? 1 : 0;

            // The close button still deletes the window, game and all.
            closeWithItsButton (*game);
            EXPECT_TRUE (RealInput::waitUntil ([] { return GameWindowHandle::getGameWindow() == nullptr; }))
                << "opening " << opening;
            EXPECT_FALSE (sharedEasterEggGame().isRunning());
        }

        EXPECT_EQ (started, openings) << "the first Up started a game in " << started << " of " << openings << " openings";
    }

    TEST_F (GameWindowKeys, EscapeLeavesTheWindowAndTheGameRunning)
    {
        auto* game = openGameWindow();
        ASSERT_NE (game, nullptr);
        const juce::Component::SafePointer<EasterEggWindow> safeGame (game);
        const auto expectWindowAndGameGoOn = [&]
        {
            RealInput::pump (200);
            ASSERT_NE (safeGame.getComponent(), nullptr) << "Escape deleted the game window";
            EXPECT_TRUE (game->isVisible());
            EXPECT_TRUE (sharedEasterEggGame().isRunning());
        };

        // Straight from the opening, the pointer untouched.
        input.tapKey (XK_space);
        ASSERT_TRUE (gameStarts());
        input.tapKey (XK_Escape);
        expectWindowAndGameGoOn();
        ASSERT_FALSE (HasFatalFailure());

        // After a click into the game, Escape held a while and let go.
        input.clickAt (centreOnScreen (*game->getSimulator()));
        input.pressKey (XK_Escape);
        RealInput::pump (300);
        input.releaseKey (XK_Escape);
        expectWindowAndGameGoOn();
        ASSERT_FALSE (HasFatalFailure());

        // The game still plays.
        const auto column = sharedEasterEggGame().getState().column;
        input.tapKey (XK_Left);
        EXPECT_EQ (sharedEasterEggGame().getState().column, column - 1);
    }
}
