#include "UiTestSupport.h"

#include "platform/WindowSystemErrorGuard.h"

#include <X11/Xlib.h>

namespace
{
    // X errors, as a host handles them. JUCE sets an X error handler only in an
    // application of its own; without one, Xlib's default handler ends the program from
    // inside the event loop, and tearing down JUCE on the way out then crashes it.
    //
    // Another program on the display may own the window that has the focus and close it
    // at any moment: JUCE's focus checks then ask the server about a window that is gone
    // (BadWindow). Like a host, the tests ignore that. Any other error, and any error
    // about a window of this program, fails the running test.
    bool isWindowOfThisProgram (XID window)
    {
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if ((XID) (juce::pointer_sized_uint) juce::ComponentPeer::getPeer (i)->getNativeHandle() == window)
                return true;
        return false;
    }

    int onXError (Display* display, XErrorEvent* event)
    {
        if (event->error_code == BadWindow && ! isWindowOfThisProgram (event->resourceid))
            return 0;

        char text[128] = {};
        XGetErrorText (display, event->error_code, text, (int) sizeof (text));
        ADD_FAILURE() << "X error " << text << " in request " << (int) event->request_code
                      << " about resource 0x" << std::hex << event->resourceid;
        return 0;
    }

    // JUCE's GUI for the whole test program; the test thread is the message thread.
    //
    // On a bare X server (Xvfb, no window manager) the window manager's atoms
    // (WM_PROTOCOLS, WM_STATE, ...) do not exist, and JUCE, which only looks them up, then
    // sets and reads window properties named by atom 0 and is ended by the X error. So the
    // environment creates them first, on a connection of its own that it keeps open for
    // the program's lifetime (the server forgets atoms when its last client leaves).
    class JuceGuiEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            previousXErrorHandler = XSetErrorHandler (onXError);

            if (std::getenv ("DISPLAY") != nullptr)
                if ((atomsConnection = XOpenDisplay (nullptr)) != nullptr)
                    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                              "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE",
                                              "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                        XInternAtom (atomsConnection, name, False);

            juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

            // Inside a host, the plug-in's own handler takes the errors of its X connection
            // while its windows exist. The tests want to see them: they hold that for the
            // whole run and put their own handler back on top of it, so every error still
            // comes here first, except those that a platform file notes on purpose.
            pluginsOwnHandler = std::make_unique<lorvaneq::WindowSystemErrorGuard>();
            XSetErrorHandler (onXError);
        }

        void TearDown() override
        {
            pluginsOwnHandler.reset();
            juce.reset();

            if (atomsConnection != nullptr)
                XCloseDisplay (atomsConnection);

            XSetErrorHandler (previousXErrorHandler);
        }

    private:
        XErrorHandler previousXErrorHandler = nullptr;
        Display* atomsConnection = nullptr;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
        std::unique_ptr<lorvaneq::WindowSystemErrorGuard> pluginsOwnHandler;
    };

    const auto* const juceGuiEnvironment = ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment);
}
