// The user-interface tests run with the framework's GUI set up, as in a plug-in host.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
    // Like a plug-in host, the test program answers X errors itself: the framework
    // installs its own handler only in standalone programs, and on a display without a
    // window manager (Xvfb) some window-manager hints it sets name atoms that do not
    // exist. Xlib's default handler would end the program.
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
