// Clicks into the editor leave the keyboard where it was. The editor sits in a window
// beside a key of the window's own, as the standalone program holds it (its notice bar's
// "Settings..." key) and as hosts hold it among their controls: clicks on the editor's
// knobs, keys and background, and on the settings panel beside it, made through the X
// server under a window manager, must not hand that key the keyboard, or Return and space
// would press it.

#include "DesktopTestSupport.h"
#include "PromptsStandIn.h"
#include "dialogs/WejSettingsPanel.h"
#include "menus/MainMenu.h"

#include <X11/keysym.h>

using namespace lorvaneq;

namespace
{
    using namespace uitest;
    using Access = EditorTestAccess;

    class EditorClickFocus : public EditorOnDesktopTest
    {
    protected:
        void SetUp() override
        {
            EditorOnDesktopTest::SetUp();
            if (HasFatalFailure())
                return;

            // The window's own key above the editor, as the standalone's notice bar has one.
            window->clearContentComponent();
            windowsOwnKey.setBounds (0, 0, 120, 24);
            windowsOwnKey.onClick = [this] { ++windowsOwnKeyPresses; };
            holder.addAndMakeVisible (windowsOwnKey);
            editor->setTopLeftPosition (0, 30);
            holder.addAndMakeVisible (*editor);
            holder.setSize (editor->getWidth(), editor->getBottom());
            window->setContentNonOwned (&holder, true);
            RealInput::pump (200);
        }

        void TearDown() override
        {
            if (window != nullptr)
                window->clearContentComponent();
            EditorOnDesktopTest::TearDown();
        }

        juce::Component holder;
        juce::TextButton windowsOwnKey { "Settings..." };
        int windowsOwnKeyPresses = 0;
        PromptsStandIn prompts;
    };

    TEST_F (EditorClickFocus, ClicksIntoTheEditorGiveNoOtherKeyTheKeyboard)
    {
        struct Place { const char* what; juce::Point<int> inEditor; };
        for (const auto& place : { Place { "a knob", { 90, 120 } },
                                   Place { "the file key (menu dismissed)", { 591, 35 } },
                                   Place { "the routing key", { 373, 363 } },
                                   Place { "the background", { 400, 290 } } })
        {
            SCOPED_TRACE (place.what);
            input.clickAt (onScreen (place.inEditor));
            input.tapKey (XK_Return);
            input.tapKey (XK_space);
            EXPECT_EQ (windowsOwnKeyPresses, 0);
            EXPECT_FALSE (windowsOwnKey.hasKeyboardFocus (false));
        }

        // The settings panel lies beside the editor, in the same parent: a click on its
        // background leaves the keyboard where it was too.
        prompts.menuAnswers.push_back (mainmenu::globalSettings);
        input.clickAt (onScreen ({ 591, 35 }));
        auto* panel = Access::settingsPanel (*editor);
        ASSERT_NE (panel, nullptr);
        ASSERT_TRUE (RealInput::waitUntil ([panel] { return panel->getAlpha() == 1.0f; }));
        input.clickAt (panel->localPointToGlobal (juce::Point<int> { 60, 200 }));
        input.tapKey (XK_Return);
        input.tapKey (XK_space);
        EXPECT_EQ (windowsOwnKeyPresses, 0);
        EXPECT_FALSE (windowsOwnKey.hasKeyboardFocus (false));
    }
}
