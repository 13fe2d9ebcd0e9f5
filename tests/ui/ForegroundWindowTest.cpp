// Whose window is in front, as the tool tips ask it on Linux: the window that the window
// manager names active on the root window, and the process id that window carries. The
// test plays the window manager on a bare X display by setting the root's property itself.

#include "UiTestSupport.h"

#include "platform/ForegroundWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <vector>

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
            root = DefaultRootWindow (display);
            activeWindowAtom = XInternAtom (display, "_NET_ACTIVE_WINDOW", False);
            pidAtom = XInternAtom (display, "_NET_WM_PID", False);
        }

        void TearDown() override
        {
            if (display == nullptr)
                return;

            XDeleteProperty (display, root, activeWindowAtom);
            for (auto window : windows)
                XDestroyWindow (display, window);
            XCloseDisplay (display);
        }

        // A window of another client, carrying the given process id (none when negative).
        Window makeWindow (long processId)
        {
            const auto window = XCreateSimpleWindow (display, root, 0, 0, 10, 10, 0, 0, 0);
            if (processId >= 0)
                XChangeProperty (display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                                 reinterpret_cast<const unsigned char*> (&processId), 1);
            windows.push_back (window);
            XSync (display, False);
            return window;
        }

        void setActiveWindow (Window window)
        {
            const long value = static_cast<long> (window);
            XChangeProperty (display, root, activeWindowAtom, XA_WINDOW, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (&value), 1);
            XSync (display, False);
        }

        Window thisProcessesWindow()
        {
            auto* peer = editor.getPeer();
            return peer != nullptr ? static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()))
                                   : Window {};
        }

        Display* display = nullptr;
        Window root {};
        Atom activeWindowAtom {}, pidAtom {};
        std::vector<Window> windows;
    };

    TEST_F (ForegroundWindowTest, TheWindowInFrontIsTheActiveOneAndItsProcessIdSaysWhose)
    {
        ASSERT_NE (thisProcessesWindow(), Window {});

        XDeleteProperty (display, root, activeWindowAtom);
        XSync (display, False);
        EXPECT_TRUE (lorvaneq::isThisProcessInFront()) << "no window manager: no window in front";

        setActiveWindow (None);
        EXPECT_TRUE (lorvaneq::isThisProcessInFront()) << "no window active";

        setActiveWindow (thisProcessesWindow());
        EXPECT_TRUE (lorvaneq::isThisProcessInFront()) << "this process's own window";

        setActiveWindow (makeWindow (static_cast<long> (getpid())));
        EXPECT_TRUE (lorvaneq::isThisProcessInFront()) << "another window carrying this process's id (a host's)";

        setActiveWindow (makeWindow (static_cast<long> (getpid()) + 1));
        EXPECT_FALSE (lorvaneq::isThisProcessInFront()) << "a window of another process";

        setActiveWindow (makeWindow (-1));
        EXPECT_FALSE (lorvaneq::isThisProcessInFront()) << "a window that does not say whose it is";

        // A window that is gone before the window manager caught up: not this process's, and
        // the X error that asking about it causes ends nothing.
        const auto gone = makeWindow (static_cast<long> (getpid()));
        XDestroyWindow (display, gone);
        windows.pop_back();
        setActiveWindow (gone);
        EXPECT_FALSE (lorvaneq::isThisProcessInFront());
        EXPECT_FALSE (lorvaneq::isThisProcessInFront());
    }
}

TEST (ForegroundWindowWithoutDisplay, NoDisplayMeansNoWindowInFront)
{
    if (! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "a display is attached";

    EXPECT_TRUE (lorvaneq::isThisProcessInFront());
}
