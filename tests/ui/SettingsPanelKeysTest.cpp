// The settings panel with the real keyboard: the editor in a top-level window of its own,
// on a display with a window manager, keys pressed and clicks made through the X server.
// While the panel is open no key reaches the editor's controls; once it is closed the
// editor has the keyboard as before. The main menu's answers come from the test.

#include "DesktopTestSupport.h"
#include "PromptsStandIn.h"
#include "dialogs/InnerDialog.h"
#include "dialogs/WejSettingsPanel.h"
#include "menus/MainMenu.h"

#include <X11/keysym.h>

#include <array>

using namespace lorvaneq;

namespace
{
    using namespace uitest;
    using Access = EditorTestAccess;

    class SettingsPanelKeys : public EditorOnDesktopTest
    {
    protected:
        // Opens the settings panel from the file key's menu, clicked for real.
        WejSettingsPanel* openSettingsPanel()
        {
            prompts.menuAnswers.push_back (mainmenu::globalSettings);
            input.clickAt (centreOnScreen (Access::fileButton (*editor)));
            WejSettingsPanel* panel = nullptr;
            if (! RealInput::waitUntil ([&] { panel = Access::settingsPanel (*editor); return panel != nullptr && panel->getAlpha() == 1.0f; }))
                return nullptr;
            return panel;
        }

        static juce::Component* closeButtonOf (WejSettingsPanel& panel)
        {
            for (auto* child : panel.getChildren())
                if (dynamic_cast<juce::TextButton*> (child) != nullptr)
                    return child;
            return nullptr;
        }

        // Whether a component of the editor has the keyboard focus.
        bool editorHasTheFocus() const
        {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            return focused != nullptr && editor->isParentOf (focused);
        }

        std::array<float, numParameters> parameterValues()
        {
            std::array<float, numParameters> values {};
            for (int i = 0; i < numParameters; ++i)
                values[(size_t) i] = processor->getWejParameter (i).getValue();
            return values;
        }

        PromptsStandIn prompts;
    };

    TEST_F (SettingsPanelKeys, NoKeyReachesTheEditorWhileThePanelIsOpenAndAllWorkAfterClose)
    {
        auto* panel = openSettingsPanel();
        ASSERT_NE (panel, nullptr);
        ASSERT_EQ (prompts.menusShown, 1);
        const auto values = parameterValues();

        // The keys that click a key or turn a knob, straight after the menu, then after a
        // click on the editor (which takes none while the panel is open).
        const auto tryTheKeys = [&]
        {
            for (auto key : { XK_Return, XK_space, XK_Up, XK_Right, XK_Page_Up })
                input.tapKey (key);
        };
        tryTheKeys();
        input.clickAt (onScreen ({ 90, 120 }));
        tryTheKeys();
        input.clickAt (centreOnScreen (Access::fileButton (*editor)));
        tryTheKeys();

        EXPECT_EQ (prompts.menusShown, 1) << "the main menu opened again behind the panel";
        EXPECT_FALSE (Access::innerDialog (*editor).isVisible()) << "a message box opened behind the panel";
        EXPECT_EQ (parameterValues(), values);

        // Tab from the panel's own controls leads nowhere into the editor.
        input.clickAt (centreOnScreen (*panel->findChildWithID ("glb_rpc")));
        for (int tab = 0; tab < 8; ++tab)
        {
            input.tapKey (XK_Tab);
            EXPECT_FALSE (editorHasTheFocus()) << "after " << tab + 1 << " presses of Tab";
        }

        EXPECT_TRUE (panel->isVisible());
        EXPECT_EQ (prompts.menusShown, 1);

        // Closed, the panel leaves the keyboard to the editor as before.
        input.clickAt (centreOnScreen (*closeButtonOf (*panel)));
        ASSERT_TRUE (RealInput::waitUntil ([panel] { return panel->getParentComponent() == nullptr; }));

        // A name typed into the program name's in-place editor.
        input.clickAt (centreOnScreen (Access::programNameLabel (*editor)), 3);
        input.typeText ("quiet room");
        input.tapKey (XK_Return);
        EXPECT_TRUE (RealInput::waitUntil ([&] { return processor->getCurrentProgramRecordName() == "quiet room"; }));

        // Return dismisses a notice (the program stored) ...
        auto& dialog = Access::innerDialog (*editor);
        input.clickAt (centreOnScreen (Access::writeButton (*editor)));
        ASSERT_TRUE (RealInput::waitUntil ([&] { return dialog.isVisible(); }));
        input.tapKey (XK_Return);
        EXPECT_TRUE (RealInput::waitUntil ([&] { return ! dialog.isVisible(); })) << "Return dismisses the notice";

        // ... and answers a question (reset the program?).
        prompts.menuAnswers.push_back (mainmenu::resetProgram);
        input.clickAt (centreOnScreen (Access::fileButton (*editor)));
        ASSERT_TRUE (RealInput::waitUntil ([&] { return dialog.isCurrentlyModal (false); }));
        input.tapKey (XK_Return);
        EXPECT_TRUE (RealInput::waitUntil ([&] { return ! dialog.isCurrentlyModal (false); })) << "Return answers the question";
    }
}
