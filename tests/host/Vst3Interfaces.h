#pragma once

// The VST3 module driven through its own interfaces, as a host drives it: the module
// loaded and entered, an instance made of its component and its controller (initialised
// with a host context and connected to each other), its parameters found by their flags,
// and a frame for the editor view that offers the host's run loop, which a test serves
// from its own thread as a host's GUI thread does. While a view is open on such a frame,
// the module takes that thread for its message thread; without one it runs a message
// thread of its own.

#include "HostSupport.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace vst3host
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

    using ModuleEntryFunction = bool (PLUGIN_API*) (void*);
    using ModuleExitFunction = bool (PLUGIN_API*)();
    using GetFactoryFunction = IPluginFactory* (PLUGIN_API*)();

    // The built module as a host opens it: loaded, entered with its handle, its factory at
    // hand; left and unloaded on destruction. Check isOpen() after construction.
    class Module
    {
    public:
        Module()
        {
            if (! library.open (vst3Binary().getFullPathName()))
                return;
            const auto moduleEntry = (ModuleEntryFunction) library.getFunction ("ModuleEntry");
            moduleExit = (ModuleExitFunction) library.getFunction ("ModuleExit");
            getFactory = (GetFactoryFunction) library.getFunction ("GetPluginFactory");
            entered = moduleEntry != nullptr && moduleExit != nullptr && getFactory != nullptr
                      && moduleEntry (library.getNativeHandle());
        }

        ~Module()
        {
            if (entered)
            {
                EXPECT_TRUE (moduleExit());
            }
        }

        bool isOpen() const { return entered; }

        // The factory, told of the host's context when it can take one.
        IPtr<IPluginFactory> factory (Vst::IHostApplication* host) const
        {
            IPtr<IPluginFactory> result = owned (getFactory());
            if (FUnknownPtr<IPluginFactory3> factory3 (result); factory3 != nullptr)
                factory3->setHostContext (host);
            return result;
        }

    private:
        juce::DynamicLibrary library;
        ModuleExitFunction moduleExit = nullptr;
        GetFactoryFunction getFactory = nullptr;
        bool entered = false;
    };

    // One instance of the plug-in as a host makes it: the component and its controller,
    // initialised with the host's context and connected to each other, the controller
    // given the host's component handler, and the ids of the program-change parameter and
    // of the plug-in's own twenty parameters. Taken down in the host's order on
    // destruction: the controller and component disconnected, then terminated. Check
    // isReady() after construction.
    class Instance
    {
    public:
        Instance (const Module& module, Vst::IComponentHandler& handler) : host (owned (new Vst::HostApplication()))
        {
            const auto factory = module.factory (host);
            if (factory == nullptr)
                return;

            TUID componentId {};
            for (int32 i = 0; i < factory->countClasses(); ++i)
            {
                PClassInfo info;
                if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                    std::memcpy (componentId, info.cid, sizeof (TUID));
            }

            Vst::IComponent* rawComponent = nullptr;
            if (factory->createInstance (componentId, Vst::IComponent::iid, (void**) &rawComponent) != kResultOk)
                return;
            component = owned (rawComponent);
            if (component->initialize (host) != kResultOk)
                return;

            TUID controllerId {};
            Vst::IEditController* rawController = nullptr;
            if (component->getControllerClassId (controllerId) != kResultOk
                || factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &rawController) != kResultOk)
                return;
            controller = owned (rawController);
            if (controller->initialize (host) != kResultOk)
                return;

            componentPoint = FUnknownPtr<Vst::IConnectionPoint> (component);
            controllerPoint = FUnknownPtr<Vst::IConnectionPoint> (controller);
            if (componentPoint == nullptr || controllerPoint == nullptr)
                return;
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
            controller->setComponentHandler (&handler);

            for (int32 i = 0; i < controller->getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};
                if (controller->getParameterInfo (i, info) != kResultOk)
                    return;
                if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
                    programChange = info;
                else if (pluginParameters.size() < 20)
                    pluginParameters.push_back (info.id);
            }

            ready = pluginParameters.size() == 20 && programChange.stepCount == 127;
        }

        ~Instance()
        {
            if (controller != nullptr)
                controller->setComponentHandler (nullptr);
            if (componentPoint != nullptr && controllerPoint != nullptr)
            {
                controllerPoint->disconnect (componentPoint);
                componentPoint->disconnect (controllerPoint);
            }
            if (controller != nullptr)
                controller->terminate();
            if (component != nullptr)
                component->terminate();
        }

        bool isReady() const { return ready; }

        // The program-change parameter's normalised value for a program (0..127).
        Vst::ParamValue programValue (int program) const { return program / (double) programChange.stepCount; }

        IPtr<Vst::HostApplication> host;
        IPtr<Vst::IComponent> component;
        IPtr<Vst::IEditController> controller;
        FUnknownPtr<Vst::IConnectionPoint> componentPoint, controllerPoint;
        Vst::ParameterInfo programChange {};
        // The plug-in's twenty parameters, in the order of its own table.
        std::vector<Vst::ParamID> pluginParameters;

    private:
        bool ready = false;
    };

    // The integer value (0..127, 0..2 for the last, the routing) of one of the plug-in's
    // twenty parameters at a normalised value.
    inline int integerValueOf (Vst::ParamValue normalised, size_t parameter)
    {
        return (int) std::lround (normalised * (parameter == 19 ? 2.0 : 127.0));
    }
}
