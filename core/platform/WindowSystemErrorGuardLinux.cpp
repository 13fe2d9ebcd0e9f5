// Xlib has one error handler for the whole process. A host sets it up for its own X
// connections, and the one a toolkit sets (or Xlib's default one) ends the process on an
// error it did not expect. The framework's X connection is the plug-in's own, and the
// framework asks the server about windows that other programs may take away at any
// moment (the host's window around the editor, the window with the keyboard focus): the
// errors of those requests are the plug-in's to take, never the host's.
//
// Each handler that is set gets the one it replaced back from Xlib and may pass errors on
// to it, so the handlers form a chain. The plug-in's handler takes the errors of the
// framework's connection and passes every other error down the chain unchanged.
//
// This file sees the framework's X11 declarations, which its precompiled header leaves
// out: it is compiled without that header (targets/CMakeLists.txt).

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "WindowSystemErrorGuard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "LibraryPin.h"
#include "NotedXErrorsLinux.h"

#include <atomic>
#include <thread>

namespace lorvaneq
{

namespace
{
    // The chain as far as the plug-in's handler knows it. The handler may stand in it more
    // than once: when another one was set on top of it and it was put on top again. Each
    // standing passes errors to the handler it replaced; an error that comes round to the
    // plug-in's handler again goes on from the standing below.
    //
    // Changed on the message thread; read by whichever thread Xlib reports an error on.
    struct HandlerChain
    {
        static constexpr int maxStandings = 8;

        // The framework's connection while it is open, else null: its errors are taken.
        std::atomic<::Display*> ownConnection { nullptr };
        // below[i]: the handler that standing i replaced, the lowest standing first. Kept
        // after its standing is taken out, for a handler that still passes errors to ours.
        std::atomic<XErrorHandler> below[maxStandings] {};
        std::atomic<int> standings { 0 };
        // Set while a standing is being added or taken out: the handler waits for it.
        std::atomic<bool> changing { false };
        // Errors of the framework's connection are counted while a NotedXErrors lives.
        std::atomic<int> notingScopes { 0 }, noted { 0 };
    };

    HandlerChain& handlerChain()
    {
        static HandlerChain chain;
        return chain;
    }

    // How many standings of the plug-in's handler the error that this thread is handling
    // has gone through.
    thread_local int standingsPassed = 0;

    int takeOwnErrors (::Display* connection, XErrorEvent* error)
    {
        auto& chain = handlerChain();

        if (connection != nullptr && connection == chain.ownConnection.load())
        {
            if (chain.notingScopes.load() > 0)
                ++chain.noted;
            return 0;
        }

        while (chain.changing.load())
            std::this_thread::yield();

        const auto standings = chain.standings.load();

        // Round more often than the handler stands: the chain loops; the error stops here.
        if (standingsPassed > 0 && standingsPassed >= standings)
            return 0;

        // With no standing left (a handler that kept ours still passes errors to it), the
        // error goes where it would have gone without ours.
        const auto standing = juce::jmax (0, standings - 1 - standingsPassed);
        const auto next = chain.below[standing].load();

        if (next == nullptr)
            return 0;

        ++standingsPassed;
        const auto result = next (connection, error);
        --standingsPassed;
        return result;
    }

    // Puts the plug-in's handler on top of the chain unless it is there already; true when
    // that added a standing. The library stays loaded from then on: a handler set on top
    // of it later may pass errors to it for as long as the process lives.
    bool putOnTop()
    {
        auto& chain = handlerChain();
        const auto count = chain.standings.load();

        if (count >= HandlerChain::maxStandings)
            return false;

        static const bool libraryPinned = keepLibraryLoaded (reinterpret_cast<const void*> (&takeOwnErrors));
        juce::ignoreUnused (libraryPinned);

        chain.changing = true;
        const auto replaced = juce::X11Symbols::getInstance()->xSetErrorHandler (takeOwnErrors);
        const auto added = replaced != takeOwnErrors;

        if (added)
        {
            chain.below[count] = replaced;
            chain.standings = count + 1;
        }

        chain.changing = false;
        return added;
    }

    // Takes the top standing out when the plug-in's handler is on top. When another
    // handler has been set on top of it, that one stays where it is, and ours passes on
    // to the one it replaced whatever comes to it.
    void takeOutIfOnTop()
    {
        auto& chain = handlerChain();
        const auto count = chain.standings.load();

        if (count == 0)
            return;

        auto* x11 = juce::X11Symbols::getInstance();
        chain.changing = true;
        const auto current = x11->xSetErrorHandler (chain.below[count - 1].load());

        if (current == takeOwnErrors)
            chain.standings = count - 1;
        else
            x11->xSetErrorHandler (current);

        chain.changing = false;
    }

    // The framework's connection, watched from the first guard or noted request on: keeps
    // the handler on top while guards live, takes it out once they have gone and no window
    // of the plug-in is left (a host's wrapper destroys its window after the editor, and
    // that request may fail too), and stops taking the connection's errors before the
    // framework closes it. Made after the framework's window system, so deleted before it.
    class ConnectionWatch : public juce::DeletedAtShutdown,
                            private juce::Timer
    {
    public:
        // The watch, made on first use; null without a display.
        static ConnectionWatch* get()
        {
            if (instance == nullptr)
                if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
                    instance = new ConnectionWatch (display);

            return instance;
        }

        static ConnectionWatch* getIfMade() { return instance; }

        ~ConnectionWatch() override
        {
            stopTimer();

            {
                const juce::XWindowSystemUtilities::ScopedXLock lock;
                juce::X11Symbols::getInstance()->xSync (connection, False);
                takeOutIfOnTop();
            }

            handlerChain().ownConnection = nullptr;
            instance = nullptr;
        }

        void addHolder()
        {
            if (holders++ > 0)
                return;

            stopTimer();
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            putOnTop();
        }

        void removeHolder()
        {
            if (--holders == 0)
                takeOutOnceNoWindowIsLeft();
        }

    private:
        explicit ConnectionWatch (::Display* display) : connection (display)
        {
            handlerChain().ownConnection = display;
        }

        void takeOutOnceNoWindowIsLeft()
        {
            if (juce::ComponentPeer::getNumPeers() > 0)
            {
                startTimer (windowCheckIntervalMs);
                return;
            }

            stopTimer();
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            // The answers to the last windows' requests may still hold errors, and they are
            // the plug-in's too.
            juce::X11Symbols::getInstance()->xSync (connection, False);
            takeOutIfOnTop();
        }

        void timerCallback() override
        {
            if (holders > 0)
                stopTimer();
            else
                takeOutOnceNoWindowIsLeft();
        }

        static constexpr int windowCheckIntervalMs = 200;
        static inline ConnectionWatch* instance = nullptr;

        ::Display* connection;
        int holders = 0;
    };
}

WindowSystemErrorGuard::WindowSystemErrorGuard()
{
    if (juce::JUCEApplicationBase::isStandaloneApp())
        return;

    if (auto* watch = ConnectionWatch::get())
    {
        watch->addHolder();
        holds = true;
    }
}

WindowSystemErrorGuard::~WindowSystemErrorGuard()
{
    if (holds)
        if (auto* watch = ConnectionWatch::getIfMade())
            watch->removeHolder();
}

NotedXErrors::NotedXErrors (::Display* frameworkConnection) : display (frameworkConnection)
{
    // Earlier requests' errors are not this one's to note.
    juce::X11Symbols::getInstance()->xSync (display, False);
    ConnectionWatch::get();

    auto& chain = handlerChain();
    chain.noted = 0;
    ++chain.notingScopes;
    putHandlerOnTop = putOnTop();
}

NotedXErrors::~NotedXErrors()
{
    juce::X11Symbols::getInstance()->xSync (display, False);
    --handlerChain().notingScopes;

    if (putHandlerOnTop)
        takeOutIfOnTop();
}

bool NotedXErrors::any() const
{
    juce::X11Symbols::getInstance()->xSync (display, False);
    return handlerChain().noted.load() > 0;
}

} // namespace lorvaneq
