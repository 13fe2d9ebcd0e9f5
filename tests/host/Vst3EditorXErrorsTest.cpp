// Inside a host, Xlib hands every X error of the process to one handler, the host's, and a
// toolkit's handler ends the process on an error it did not expect. The editor view of the
// VST3 module, in a window of the host's on a frame with the host's run loop, is used and
// taken down as hosts do it, many times: clicked with the real pointer, the keyboard focus
// moved between the host's windows and the plug-in's and told to the plug-in as a
// toolkit's embedding tells it, then the host's window torn down right away, either after
// the view was removed (as Ardour closes a plug-in) or before, with the plug-in's input
// and focus messages still queued for a window that has gone. No error of the plug-in's
// own requests may reach the host's handler, and the host's own errors still must, also
// through a handler the host sets on top of the plug-in's while the editor is open.

#include "RealInput.h"
#include "Vst3Hosting.h"

#include <ostream>
#include <vector>

namespace
{
    using namespace Steinberg;

    // An X error as a handler saw it: on the host's own connection or another one.
    struct SeenError
    {
        bool onHostsConnection;
        int requestCode, errorCode;
    };

    std::ostream& operator<< (std::ostream& stream, const SeenError& error)
    {
        return stream << (error.onHostsConnection ? "host's " : "other ") << "request " << error.requestCode
                      << " error " << error.errorCode;
    }

    // The host's X error handler, set before any plug-in is loaded: notes every error it
    // gets, whoever's, and lets the process go on.
    class HostErrorHandler
    {
    public:
        explicit HostErrorHandler (Display* hostsConnection) : display (hostsConnection)
        {
            XSync (display, False);
            connection = hostsConnection;
            errors.clear();
            previous = XSetErrorHandler (note);
        }

        ~HostErrorHandler()
        {
            XSync (display, False);
            XSetErrorHandler (previous);
        }

        static inline std::vector<SeenError> errors;

    private:
        static int note (Display* errorConnection, XErrorEvent* error)
        {
            errors.push_back ({ errorConnection == connection, error->request_code, error->error_code });
            return 0;
        }

        static inline Display* connection = nullptr;
        Display* display;
        XErrorHandler previous = nullptr;
    };

    // A handler the host sets on top of whatever is there for a while (as a toolkit does
    // around requests it expects to fail): notes the errors it sees and passes them on to
    // the one it replaced, which it puts back when it goes.
    class HostErrorTrap
    {
    public:
        explicit HostErrorTrap (Display* hostsConnection) : display (hostsConnection)
        {
            XSync (display, False);
            seen = 0;
            replaced = XSetErrorHandler (passOn);
        }

        ~HostErrorTrap()
        {
            XSync (display, False);
            XSetErrorHandler (replaced);
        }

        // Whether it is still the process's handler.
        bool isOnTop() const
        {
            const auto current = XSetErrorHandler (passOn);
            XSetErrorHandler (current);
            return current == passOn;
        }

        static inline int seen = 0;

    private:
        static int passOn (Display* errorConnection, XErrorEvent* error)
        {
            ++seen;
            return replaced (errorConnection, error);
        }

        static inline XErrorHandler replaced = nullptr;
        Display* display;
    };

    // XEMBED messages, as a toolkit's embedding socket sends them to the embedded window.
    constexpr long embedWindowActivate = 1, embedWindowDeactivate = 2, embedFocusIn = 4, embedFocusOut = 5;

    // When the host takes its window down.
    enum class Teardown
    {
        afterTheViewWasRemoved,   // as Ardour closes a plug-in: removed(), then its windows go
        beforeTheViewIsRemoved    // the window first: the plug-in's queued events are about a gone window
    };

    // Where the first knob's centre sits in the 800 x 430 editor.
    const juce::Point<int> firstKnobCentre { 55 + 70 / 2, 85 + 70 / 2 };

    class Vst3EditorXErrors : public vst3host::Vst3HostTest
    {
    protected:
        // The editor view in a window of the host's inside its top-level window, as a
        // toolkit's embedding socket holds it, with the plug-in's window shown in it.
        struct OpenEditor
        {
            OpenEditor (Display* display, Window topLevel, vst3host::PluginInstance& plugin)
                : socket (XCreateSimpleWindow (display, topLevel, 0, 0, 800, 430, 0, 0, 0)),
                  frame (display, socket)
            {
                XMapWindow (display, socket);
                XSync (display, False);
                view = openView (plugin, frame, socket);
                const auto children = xwindows::childrenOf (display, socket);
                pluginWindow = view != nullptr && children.size() == 1 ? children.front() : Window {};

                // The plug-in maps its window on its own connection.
                for (int waited = 0; pluginWindow != Window {} && waited < 2000 && ! isShown (display); waited += 5)
                {
                    frame.serveUntilIdle();
                    juce::Thread::sleep (5);
                }
            }

            bool isShown (Display* display) const
            {
                XWindowAttributes attributes {};
                return XGetWindowAttributes (display, pluginWindow, &attributes) != 0 && attributes.map_state == IsViewable;
            }

            Window socket;
            vst3host::HostFrame frame;
            IPtr<IPlugView> view;
            Window pluginWindow = 0;
        };

        void sendEmbedMessage (Window embedded, long message)
        {
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = embedded;
            event.xclient.message_type = XInternAtom (display, "_XEMBED", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = CurrentTime;
            event.xclient.data.l[1] = message;
            XSendEvent (display, embedded, False, NoEventMask, &event);
        }

        // The host takes its window and the view down in the given order, serving the
        // plug-in's run loop as it goes.
        void takeDown (OpenEditor& editor, Teardown teardown)
        {
            if (teardown == Teardown::beforeTheViewIsRemoved)
            {
                XDestroyWindow (display, editor.socket);
                XSync (display, False);
                editor.frame.serveUntilIdle();
            }

            closeView (editor.view, editor.frame);

            if (teardown == Teardown::afterTheViewWasRemoved)
            {
                XDestroyWindow (display, editor.socket);
                XSync (display, False);
            }
        }

        // A request of the host's own that fails: for a window it has just destroyed.
        void makeTheHostFail()
        {
            const auto gone = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
            XDestroyWindow (display, gone);
            XMapWindow (display, gone);
            XSync (display, False);
            ++hostsOwnFailures;
        }

        void expectOnlyTheHostsOwnErrors()
        {
            const auto& errors = HostErrorHandler::errors;
            const auto hostsOwn = (int) std::count_if (errors.begin(), errors.end(), [] (const SeenError& e) { return e.onHostsConnection; });

            EXPECT_EQ (hostsOwn, hostsOwnFailures) << "each of the host's own failed requests reached its handler";
            EXPECT_EQ ((int) errors.size(), hostsOwn) << "errors of the plug-in's own requests reached the host's handler: "
                                                      << ::testing::PrintToString (errors);
        }

        int hostsOwnFailures = 0;
    };
}

TEST_F (Vst3EditorXErrors, NoErrorOfThePluginsOwnRequestsReachesTheHostsHandlerWhileTheHostsStillDo)
{
    RealInput input;
    if (! input.isAvailable())
        GTEST_SKIP() << "the X server has no test extension";

    const HostErrorHandler hostsHandler (display);
    const juce::Point<int> knobOnScreen { windowPosition.x + firstKnobCentre.x, windowPosition.y + firstKnobCentre.y };
    makeTheHostFail();

    {
        vst3host::PluginInstance plugin (*factory, handler);
        ASSERT_TRUE (plugin.isReady());

        for (int round = 0; round < 6 && ! HasFatalFailure(); ++round)
        {
            const auto teardown = round % 2 == 0 ? Teardown::beforeTheViewIsRemoved : Teardown::afterTheViewWasRemoved;
            SCOPED_TRACE (teardown == Teardown::afterTheViewWasRemoved ? "host's window taken down after the view was removed"
                                                                        : "host's window taken down before the view is removed");

            OpenEditor editor (display, window, plugin);
            ASSERT_NE (editor.view, nullptr);
            ASSERT_TRUE (editor.isShown (display)) << "the editor's window shows in the host's";

            if (round == 0)
            {
                makeTheHostFail();
                // A click on a knob: the plug-in's window takes the keyboard focus on the press.
                input.clickAt (knobOnScreen);
                editor.frame.serveUntilIdle();
            }

            // The host moves the keyboard focus into the plug-in's window and tells it so;
            // the plug-in asks the server which window has the focus.
            XSetInputFocus (display, editor.pluginWindow, RevertToParent, CurrentTime);
            sendEmbedMessage (editor.pluginWindow, embedWindowActivate);
            sendEmbedMessage (editor.pluginWindow, embedFocusIn);
            XSync (display, False);
            editor.frame.serveUntilIdle();

            // A click, and the focus leaves for the host's own window; the host closes the
            // editor's window before the plug-in has seen any of it.
            input.clickAt (knobOnScreen);
            XSetInputFocus (display, window, RevertToParent, CurrentTime);
            sendEmbedMessage (editor.pluginWindow, embedFocusOut);
            sendEmbedMessage (editor.pluginWindow, embedWindowDeactivate);
            XUnmapWindow (display, editor.socket);
            XSync (display, False);
            takeDown (editor, teardown);
        }
    }
    makeTheHostFail();

    expectOnlyTheHostsOwnErrors();
}

TEST_F (Vst3EditorXErrors, AHandlerTheHostSetsOnTopWhileTheEditorIsOpenStaysThereAndStillGetsTheHostsErrors)
{
    const HostErrorHandler hostsHandler (display);
    std::unique_ptr<HostErrorTrap> trap;

    {
        vst3host::PluginInstance plugin (*factory, handler);
        ASSERT_TRUE (plugin.isReady());

        // The trap goes on top of the plug-in's handler and stays after the editor has gone.
        {
            OpenEditor editor (display, window, plugin);
            ASSERT_TRUE (editor.isShown (display));
            trap = std::make_unique<HostErrorTrap> (display);
            takeDown (editor, Teardown::beforeTheViewIsRemoved);
        }

        // The next editor opens beneath the trap's chain: its own errors still stay away from
        // the host, the host's still come through.
        OpenEditor editor (display, window, plugin);
        ASSERT_TRUE (editor.isShown (display));
        makeTheHostFail();
        takeDown (editor, Teardown::beforeTheViewIsRemoved);
    }

    EXPECT_TRUE (trap->isOnTop()) << "the host's handler is still the process's";
    const auto seenBefore = HostErrorTrap::seen;
    makeTheHostFail();
    EXPECT_EQ (HostErrorTrap::seen, seenBefore + 1) << "the host's error went through its handler";
    trap.reset();

    expectOnlyTheHostsOwnErrors();
}
