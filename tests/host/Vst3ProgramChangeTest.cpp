// The VST3 module driven through its own interfaces, as a host with its own GUI thread
// drives it: the editor view is open on a frame that offers the host's run loop, which
// the test serves from its thread. The module then takes that thread for its message
// thread. A host that selects a program through the program-change parameter while it
// holds a lock of its own, and takes that lock again when the plug-in asks it to restart
// (to read its parameter values again), must not be asked from inside its own call: it
// would wait for itself for good.

#include "HostSupport.h"
#include "XWindows.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
    using namespace Steinberg;

    // The frame the host gives the editor view. It offers the host's run loop
    // (Linux::IRunLoop), which the test serves from its own thread as a host's GUI thread
    // does: a descriptor the plug-in registered goes back to its handler when it can be
    // read, a timer is called when it is due. It outlives the view, so it counts no
    // references.
    class HostFrame : public IPlugFrame, public Linux::IRunLoop
    {
    public:
        HostFrame (Display* displayToUse, Window windowToUse) : display (displayToUse), window (windowToUse) {}

        tresult PLUGIN_API queryInterface (const TUID asked, void** object) override
        {
            *object = nullptr;
            if (FUnknownPrivate::iidEqual (asked, Linux::IRunLoop::iid))
                *object = static_cast<Linux::IRunLoop*> (this);
            else if (FUnknownPrivate::iidEqual (asked, IPlugFrame::iid) || FUnknownPrivate::iidEqual (asked, FUnknown::iid))
                *object = static_cast<IPlugFrame*> (this);
            return *object != nullptr ? kResultOk : kNoInterface;
        }

        uint32 PLUGIN_API addRef() override   { return 1; }
        uint32 PLUGIN_API release() override  { return 1; }

        // The host's window takes the size the view asks for, and the view is told.
        tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
        {
            if (view == nullptr || newSize == nullptr)
                return kInvalidArgument;
            XResizeWindow (display, window, (unsigned int) newSize->getWidth(), (unsigned int) newSize->getHeight());
            XSync (display, False);
            return view->onSize (newSize);
        }

        tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
        {
            if (handler == nullptr)
                return kInvalidArgument;
            watches.push_back ({ handler, fd });
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
        {
            watches.erase (std::remove_if (watches.begin(), watches.end(), [handler] (const Watch& w) { return w.handler == handler; }),
                           watches.end());
            return kResultTrue;
        }

        tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
        {
            if (handler == nullptr || milliseconds == 0)
                return kInvalidArgument;
            const auto interval = std::chrono::milliseconds (milliseconds);
            timers.push_back ({ handler, interval, Clock::now() + interval });
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
        {
            timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const Timer& t) { return t.handler == handler; }),
                          timers.end());
            return kResultTrue;
        }

        // Serves the loop until a round finds nothing to do: no registered descriptor
        // can be read and no timer is due.
        void serveUntilIdle()
        {
            for (int round = 0; round < 100000; ++round)
                if (! serveOneRound())
                    return;
            ADD_FAILURE() << "the plug-in kept its run loop busy";
        }

        bool hasWatches() const { return ! watches.empty(); }

    private:
        using Clock = std::chrono::steady_clock;

        struct Watch
        {
            Linux::IEventHandler* handler;
            Linux::FileDescriptor fd;
            bool operator== (const Watch& other) const { return handler == other.handler && fd == other.fd; }
        };

        struct Timer
        {
            Linux::ITimerHandler* handler;
            Clock::duration interval;
            Clock::time_point due;
        };

        bool serveOneRound()
        {
            bool served = false;

            // A handler may register and unregister descriptors while it runs: the round
            // works on a copy and skips what has gone meanwhile.
            const auto polled = watches;
            std::vector<pollfd> descriptors;
            for (const auto& watch : polled)
                descriptors.push_back ({ watch.fd, POLLIN, 0 });

            if (poll (descriptors.data(), (nfds_t) descriptors.size(), 0) > 0)
                for (size_t i = 0; i < polled.size(); ++i)
                    if ((descriptors[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0
                        && std::find (watches.begin(), watches.end(), polled[i]) != watches.end())
                    {
                        polled[i].handler->onFDIsSet (polled[i].fd);
                        served = true;
                    }

            for (const auto& timer : std::vector<Timer> (timers))
                if (timer.due <= Clock::now())
                {
                    const auto still = std::find_if (timers.begin(), timers.end(), [&] (const Timer& t) { return t.handler == timer.handler; });
                    if (still == timers.end())
                        continue;
                    still->due = Clock::now() + still->interval;
                    timer.handler->onTimer();
                    served = true;
                }

            return served;
        }

        Display* display;
        Window window;
        std::vector<Watch> watches;
        std::vector<Timer> timers;
    };

    // The host's component handler: counts the restarts the plug-in asks for while the
    // host is inside one of its own calls into the plug-in.
    class ComponentHandler : public Vst::IComponentHandler
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID asked, void** object) override
        {
            const bool known = FUnknownPrivate::iidEqual (asked, Vst::IComponentHandler::iid)
                            || FUnknownPrivate::iidEqual (asked, FUnknown::iid);
            *object = known ? static_cast<Vst::IComponentHandler*> (this) : nullptr;
            return known ? kResultOk : kNoInterface;
        }

        uint32 PLUGIN_API addRef() override   { return 1; }
        uint32 PLUGIN_API release() override  { return 1; }

        tresult PLUGIN_API beginEdit (Vst::ParamID) override                   { return kResultOk; }
        tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
        tresult PLUGIN_API endEdit (Vst::ParamID) override                     { return kResultOk; }

        tresult PLUGIN_API restartComponent (int32) override
        {
            if (insideHostCall)
                ++restartsInsideHostCall;
            return kResultOk;
        }

        bool insideHostCall = false;
        int restartsInsideHostCall = 0;
    };

    using ModuleEntryFunction = bool (PLUGIN_API*) (void*);
    using ModuleExitFunction = bool (PLUGIN_API*)();
    using GetFactoryFunction = IPluginFactory* (PLUGIN_API*)();

    // "Large Hall", program 2 of the factory bank: its twenty values in the order of the
    // plug-in's parameters, whose largest value is 127, but 2 for the last, the routing.
    constexpr int largeHall = 2;
    constexpr int largeHallValues[] = { 64, 64, 64, 64, 64, 64, 64, 0, 0, 76, 26, 17, 45, 90, 43, 104, 97, 38, 127, 1 };
    constexpr size_t routing = std::size (largeHallValues) - 1;

    int integerValueOf (Vst::ParamValue normalised, size_t parameter)
    {
        return (int) std::lround (normalised * (parameter == routing ? 2.0 : 127.0));
    }
}

// The display with a window of the host's for the editor view, and the module as a host
// opens it: loaded, entered with its handle, its factory at hand. The host's frame and
// component handler outlive every object of the module's.
class Vst3ProgramChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (tools/test.sh runs the tests under Xvfb)";

        display = xwindows::openDisplayWithWindowManagerAtoms();
        ASSERT_NE (display, nullptr);
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 800, 430, 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
        frame = std::make_unique<HostFrame> (display, window);

        ASSERT_TRUE (library.open (vst3Binary().getFullPathName())) << vst3Binary().getFullPathName();
        const auto moduleEntry = (ModuleEntryFunction) library.getFunction ("ModuleEntry");
        moduleExit = (ModuleExitFunction) library.getFunction ("ModuleExit");
        getFactory = (GetFactoryFunction) library.getFunction ("GetPluginFactory");
        ASSERT_TRUE (moduleEntry != nullptr && moduleExit != nullptr && getFactory != nullptr);
        ASSERT_TRUE (entered = moduleEntry (library.getNativeHandle()));
    }

    void TearDown() override
    {
        if (entered)
        {
            EXPECT_TRUE (moduleExit());
        }
        if (display != nullptr)
        {
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }
    }

    Display* display = nullptr;
    Window window = 0;
    std::unique_ptr<HostFrame> frame;
    ComponentHandler handler;
    juce::DynamicLibrary library;
    ModuleExitFunction moduleExit = nullptr;
    GetFactoryFunction getFactory = nullptr;
    bool entered = false;
};

TEST_F (Vst3ProgramChange, TheHostIsToldAfterItsCallHasReturnedWhenItServesThePluginsRunLoop)
{
    IPtr<Vst::HostApplication> host = owned (new Vst::HostApplication());
    IPtr<IPluginFactory> factory = owned (getFactory());
    ASSERT_NE (factory, nullptr);
    if (FUnknownPtr<IPluginFactory3> factory3 (factory); factory3 != nullptr)
        factory3->setHostContext (host);

    TUID componentId {};
    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info;
        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            std::memcpy (componentId, info.cid, sizeof (TUID));
    }

    // The component and its controller, initialised with the host's context and
    // connected to each other.
    Vst::IComponent* rawComponent = nullptr;
    ASSERT_EQ (factory->createInstance (componentId, Vst::IComponent::iid, (void**) &rawComponent), kResultOk);
    IPtr<Vst::IComponent> component = owned (rawComponent);
    ASSERT_EQ (component->initialize (host), kResultOk);

    TUID controllerId {};
    ASSERT_EQ (component->getControllerClassId (controllerId), kResultOk);
    Vst::IEditController* rawController = nullptr;
    ASSERT_EQ (factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &rawController), kResultOk);
    IPtr<Vst::IEditController> controller = owned (rawController);
    ASSERT_EQ (controller->initialize (host), kResultOk);

    FUnknownPtr<Vst::IConnectionPoint> componentPoint (component), controllerPoint (controller);
    ASSERT_TRUE (componentPoint != nullptr && controllerPoint != nullptr);
    componentPoint->connect (controllerPoint);
    controllerPoint->connect (componentPoint);
    ASSERT_EQ (controller->setComponentHandler (&handler), kResultOk);

    Vst::ParameterInfo programChange {};
    std::vector<Vst::ParamID> pluginParameters;
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        ASSERT_EQ (controller->getParameterInfo (i, info), kResultOk);
        if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
            programChange = info;
        else if (pluginParameters.size() < std::size (largeHallValues))
            pluginParameters.push_back (info.id);
    }
    ASSERT_EQ (programChange.stepCount, 127) << "the program-change parameter lists the 128 programs";
    ASSERT_EQ (pluginParameters.size(), std::size (largeHallValues));

    // The editor view in the host's window, on the frame with the run loop.
    IPtr<IPlugView> view = owned (controller->createView (Vst::ViewType::kEditor));
    ASSERT_NE (view, nullptr);
    ASSERT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
    ASSERT_EQ (view->setFrame (frame.get()), kResultOk);
    ASSERT_EQ (view->attached ((void*) (std::uintptr_t) window, kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_TRUE (frame->hasWatches()) << "the plug-in hands its descriptors to the host's run loop";
    frame->serveUntilIdle();

    // The host selects the program, as from its preset list.
    handler.insideHostCall = true;
    const auto selected = controller->setParamNormalized (programChange.id, largeHall / (double) programChange.stepCount);
    handler.insideHostCall = false;
    EXPECT_EQ (selected, kResultOk);
    EXPECT_EQ (handler.restartsInsideHostCall, 0) << "a restart from inside the host's own call";

    frame->serveUntilIdle();
    for (size_t i = 0; i < pluginParameters.size(); ++i)
        EXPECT_EQ (integerValueOf (controller->getParamNormalized (pluginParameters[i]), i), largeHallValues[i])
            << "parameter " << i << " of the selected program";
    EXPECT_EQ (std::lround (controller->getParamNormalized (programChange.id) * programChange.stepCount), largeHall);

    // Taken down as hosts do: the view first, then the controller and the component.
    EXPECT_EQ (view->removed(), kResultOk);
    view->setFrame (nullptr);
    view = nullptr;
    frame->serveUntilIdle();
    controller->setComponentHandler (nullptr);
    controllerPoint->disconnect (componentPoint);
    componentPoint->disconnect (controllerPoint);
    controller->terminate();
    component->terminate();
}
