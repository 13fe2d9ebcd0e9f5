// The VST3 module driven through its own interfaces, as a host with its own GUI thread
// drives it: the editor view is open on a frame that offers the host's run loop, which
// the test serves from its thread. The module then takes that thread for its message
// thread. A host that selects a program through the program-change parameter while it
// holds a lock of its own, and takes that lock again when the plug-in asks it to restart
// (to read its parameter values again), must not be asked from inside its own call: it
// would wait for itself for good.

#include "Vst3Hosting.h"

#include <cmath>
#include <iterator>

namespace
{
    using namespace Steinberg;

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

using Vst3ProgramChange = vst3host::Vst3HostTest;

TEST_F (Vst3ProgramChange, TheHostIsToldAfterItsCallHasReturnedWhenItServesThePluginsRunLoop)
{
    vst3host::PluginInstance plugin (*factory, handler);
    ASSERT_TRUE (plugin.isReady());
    auto& controller = plugin.controller;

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
    IPtr<IPlugView> view = openView (plugin, *frame, window);
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (frame->hasWatches()) << "the plug-in hands its descriptors to the host's run loop";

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
}
