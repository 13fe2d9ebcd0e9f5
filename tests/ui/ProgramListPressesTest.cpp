// Presses on the program name with the editor in a top-level window of its own, as the
// standalone program shows it, low on the screen so that the program list opens over the
// name (tests/ProgramListPresses.h). On a display with a real window manager: ctest runs
// this suite through tests/with-window-manager.sh.

#include "DesktopTestSupport.h"
#include "ProgramListPresses.h"

namespace
{
    using ProgramListPresses = uitest::EditorOnDesktopTest;

    TEST_F (ProgramListPresses, APressOnTheNameOnlyOpensTheList)
    {
        auto& name = EditorTestAccess::programNameLabel (*editor);
        const auto nameOnScreen = [&name] { return name.getScreenBounds().getCentre(); };
        const juce::Point<int> emptyDesktop { 1200, 1000 };
        ASSERT_TRUE (programlistpresses::placeLowOnTheScreen (*window, nameOnScreen, emptyDesktop));
        programlistpresses::checkPressesOnTheName (nameOnScreen(), emptyDesktop,
                                                   [this] { return processor->getCurrentProgram(); });
    }
}
