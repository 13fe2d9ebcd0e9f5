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
        window->setTopLeftPosition (20, 560);
        ASSERT_TRUE (RealInput::waitUntil ([this] { return editor->getScreenPosition().y >= 560; }));
        RealInput::pump (300);

        auto& name = EditorTestAccess::programNameLabel (*editor);
        programlistpresses::checkPressesOnTheName (name.getScreenBounds().getCentre(), { 1200, 1000 },
                                                   [this] { return processor->getCurrentProgram(); });
    }
}
