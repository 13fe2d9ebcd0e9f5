#include "UiTestSupport.h"

#include <X11/Xlib.h>

namespace
{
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
            if (std::getenv ("DISPLAY") != nullptr)
                if ((atomsConnection = XOpenDisplay (nullptr)) != nullptr)
                    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                              "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE",
                                              "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                        XInternAtom (atomsConnection, name, False);

            juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            juce.reset();

            if (atomsConnection != nullptr)
                XCloseDisplay (atomsConnection);
        }

    private:
        Display* atomsConnection = nullptr;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    };

    const auto* const juceGuiEnvironment = ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment);
}
