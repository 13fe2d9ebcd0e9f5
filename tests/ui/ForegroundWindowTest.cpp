// Whose window is in front, as the tool tips ask it on Linux: the window that the window
// manager names active on the root window, and the process id that window carries. The
// test plays the window manager on a bare X display by setting the root's property itself.

#include "UiTestSupport.h"

#include "WindowManagerStandIn.h"
#include "platform/ForegroundWindow.h"

#include <unistd.h>

#include <memory>

namespace
{
    class ForegroundWindowTest : public uitest::WindowTest
    {
    protected:
        void SetUp() override
        {
            uitest::WindowTest::SetUp();
            if (IsSkipped())
                return;

            display = XOpenDisplay (nullptr);
            ASSERT_NE (display, nullptr);
            windowManager = std::make_unique<WindowManagerStandIn> (display);
        }

        void TearDown() override
        {
            windowManager.reset();
            if (display != nullptr)
                XCloseDisplay (display);
        }

        Window thisProcessesWindow()
        {
            auto* peer = editor.getPeer();
            return peer != nullptr ? static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()))
                                   : Window {};
        }

        Display* display = nullptr;
        std::unique_ptr<WindowManagerStandIn> windowManager;
    };

    TEST_F (ForegroundWindowTest, TheWindowInFrontIsTheActiveOneAndItsProcessIdSaysWhose)
    {
        ASSERT_NE (thisProcessesWindow(), Window {});
        auto& manager = *windowManager;
        const long thisProcess = static_cast<long> (getpid());

        manager.removeActiveWindow();
        EXPECT_TRUE (lorvaneq::isThisProcessInFront()) << "no window manager: no window in front";

        manager.setActiveWindow (None);
        EXPECT_TRUE (lorvaneq::isThisProcessInFront()) << "no window active";

        manager.setActiveWindow (thisProcessesWindow());
        EXPECT_TRUE (lorvaneq::isThisProcessInFront()) << "this process's own window";

        manager.setActiveWindow (manager.makeWindow (thisProcess));
        EXPECT_TRUE (lorvaneq::isThisProcessInFront()) << "another window carrying this process's id (a host's)";

        manager.setActiveWindow (manager.makeWindow (thisProcess + 1));
        EXPECT_FALSE (lorvaneq::isThisProcessInFront()) << "a window of another process";

        manager.setActiveWindow (manager.makeWindow (-1));
        EXPECT_FALSE (lorvaneq::isThisProcessInFront()) << "a window that does not say whose it is";

        // A window that is gone before the window manager caught up: not this process's, and
        // the X error that asking about it causes ends nothing.
        const auto gone = manager.makeWindow (thisProcess);
        manager.destroyWindow (gone);
        manager.setActiveWindow (gone);
        EXPECT_FALSE (lorvaneq::isThisProcessInFront());
        EXPECT_FALSE (lorvaneq::isThisProcessInFront());
    }
}

TEST (ForegroundWindowWithoutDisplay, NoDisplayMeansNoWindowInFront)
{
    if (uitest::displayIsAttached())
        GTEST_SKIP() << "a display is attached";

    EXPECT_TRUE (lorvaneq::isThisProcessInFront());
}
