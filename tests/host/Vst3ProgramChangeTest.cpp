// The VST3 module driven through its own interfaces, as a host drives it when it picks
// a program from its preset list, and when it loads a project.
//
// A host that serves the plug-in's run loop from its GUI thread (an editor view open on
// its frame) makes that thread the plug-in's message thread. Such a host selects a
// program through the program-change parameter while it holds a lock of its own, and
// takes that lock again when the plug-in asks it to restart (to read its parameter
// values again): asked from inside its own call, it would wait for itself for good.
//
// A host that loads a project names the program last chosen from its list, and many
// (Ardour 7.3 among them) select that program before they restore the saved state: the
// restored values, knobs turned since the program was chosen, must be what the host
// ends up with, whether the host serves the plug-in's run loop or the plug-in runs a
// message thread of its own (no editor open yet, as right after a project is opened).

#include "Vst3Hosting.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <public.sdk/source/common/memorystream.h>

#include <iterator>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <utility>

namespace
{
    using namespace Steinberg;
    using vst3host::integerValueOf;

    // The host's component handler, and the host's own copy of the parameters, kept as
    // Ardour 7.3 keeps it. A value the plug-in reports (performEdit, or a change it
    // reports from its audio processing) is queued and taken into the copy at the host's
    // next cycle, marked to be sent back to the controller the next time the host reads
    // the parameter. A restart for changed values reads every value from the controller:
    // where it differs from the copy's, the copy takes it and hands it to the processor
    // with the next block's input parameter changes; the queue stays as it was. The
    // plug-in may call it from its own message thread while the test calls it.
    class HostParameterCopy : public vst3host::ComponentHandler
    {
    public:
        tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
        {
            queue (id, value);
            return kResultOk;
        }

        // On the host's own thread the values are read at once. A restart that the
        // plug-in asks for from a message thread of its own lands wherever that thread
        // is in the host's cycle; here it is read once the next block's output has been
        // taken in, before the host reads its copy (the order traced in Ardour 7.3):
        // reading the controller at once would race with the host's own calls into it.
        tresult PLUGIN_API restartComponent (int32 flags) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ++restarts;
            if ((flags & Vst::kParamValuesChanged) != 0)
            {
                if (std::this_thread::get_id() == hostThread)
                    readEveryValue();
                else
                    readEveryValueAfterNextBlock = true;
            }
            return kResultOk;
        }

        // Restarts asked for so far, from any thread.
        int restartCount()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return restarts;
        }

        // The plug-in's parameters, whose values the host keeps; the controller the host
        // reads them from.
        void watch (Vst::IEditController& editController, const std::vector<Vst::ParamID>& ids)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            controller = &editController;
            for (const auto id : ids)
                values[id] = { controller->getParamNormalized (id), false };
        }

        void queue (Vst::ParamID id, Vst::ParamValue value)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            queued.emplace_back (id, value);
        }

        // The host's cycle takes the queued values into its copy.
        void takeQueuedValues()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            for (const auto& [id, value] : queued)
                if (auto entry = values.find (id); entry != values.end())
                    entry->second = { value, true };
            queued.clear();
        }

        // After a block: a restart asked for from another thread is read now.
        void readAfterBlock()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (std::exchange (readEveryValueAfterNextBlock, false))
                readEveryValue();
        }

        // The values the next block hands to the processor, taken out.
        std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> takeInputChanges()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return std::exchange (inputChanges, {});
        }

        // The host reads a parameter: a value it holds as not yet sent goes to the
        // controller first.
        Vst::ParamValue read (Vst::ParamID id)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            auto& entry = values.at (id);
            if (entry.unsent)
            {
                entry.unsent = false;
                controller->setParamNormalized (id, entry.value);
            }
            return entry.value;
        }

    private:
        struct Entry
        {
            Vst::ParamValue value = 0.0;
            bool unsent = false;
        };

        void readEveryValue()
        {
            if (controller == nullptr)
                return;
            for (auto& [id, entry] : values)
                if (const auto value = controller->getParamNormalized (id); value != entry.value)
                {
                    entry.value = value;
                    inputChanges.emplace_back (id, value);
                }
        }

        std::mutex mutex;
        Vst::IEditController* controller = nullptr;
        std::map<Vst::ParamID, Entry> values;
        std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> queued, inputChanges;
        const std::thread::id hostThread = std::this_thread::get_id();
        bool readEveryValueAfterNextBlock = false;
        int restarts = 0;
    };

    // One parameter's changes within a block, as the host hands them over or collects
    // them: points of (sample offset, value).
    class ParameterQueue : public Vst::IParamValueQueue
    {
    public:
        explicit ParameterQueue (Vst::ParamID idToUse) : id (idToUse) {}

        tresult PLUGIN_API queryInterface (const TUID, void** object) override { *object = nullptr; return kNoInterface; }
        uint32 PLUGIN_API addRef() override   { return 1; }
        uint32 PLUGIN_API release() override  { return 1; }

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }

        tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= getPointCount())
                return kInvalidArgument;
            sampleOffset = points[(size_t) index].first;
            value = points[(size_t) index].second;
            return kResultOk;
        }

        tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override
        {
            index = getPointCount();
            points.emplace_back (sampleOffset, value);
            return kResultOk;
        }

    private:
        Vst::ParamID id;
        std::vector<std::pair<int32, Vst::ParamValue>> points;
    };

    class ParameterChanges : public Vst::IParameterChanges
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID, void** object) override { *object = nullptr; return kNoInterface; }
        uint32 PLUGIN_API addRef() override   { return 1; }
        uint32 PLUGIN_API release() override  { return 1; }

        int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }

        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && index < getParameterCount() ? queues[(size_t) index].get() : nullptr;
        }

        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
        {
            for (size_t i = 0; i < queues.size(); ++i)
                if (queues[i]->getParameterId() == id)
                {
                    index = (int32) i;
                    return queues[i].get();
                }
            index = getParameterCount();
            queues.push_back (std::make_unique<ParameterQueue> (id));
            return queues.back().get();
        }

    private:
        std::vector<std::unique_ptr<ParameterQueue>> queues;
    };

    // "Large Hall", program 2 of the factory bank: its twenty values in the order of the
    // plug-in's parameters, whose largest value is 127, but 2 for the last, the routing.
    constexpr int largeHall = 2;
    constexpr int largeHallValues[] = { 64, 64, 64, 64, 64, 64, 64, 0, 0, 76, 26, 17, 45, 90, 43, 104, 97, 38, 127, 1 };

    // "Tunnel", program 5, and four of its knobs as the user turned them.
    constexpr int tunnel = 5;
    constexpr int tunnelValues[] = { 64, 64, 64, 64, 64, 64, 64, 0, 0, 127, 18, 102, 119, 0, 0, 63, 64, 57, 127, 1 };
    constexpr std::pair<size_t, Vst::ParamValue> turnedKnobs[] = { { 2, 0.8 }, { 9, 0.2 }, { 11, 0.3 }, { 13, 0.25 } };

    // "Delay Chaos" and "Boingy Springs", programs 6 and 9, picked one after the other:
    // most values differ between them and from those of program 0, which a new instance
    // starts with.
    constexpr int delayChaos = 6;
    constexpr int boingySprings = 9;
    constexpr int boingySpringsValues[] = { 127, 51, 37, 32, 49, 64, 92, 0, 32, 100, 20, 64, 64, 64, 64, 64, 64, 0, 127, 1 };

    // The integer values a saved state holds, in the order of the plug-in's parameters.
    std::vector<int> valuesInState (const std::vector<char>& state)
    {
        const std::string text (state.begin(), state.end());
        const std::regex value ("ValueMidi=\"([0-9]+)\"");
        std::vector<int> values;
        for (auto match = std::sregex_iterator (text.begin(), text.end(), value); match != std::sregex_iterator(); ++match)
            values.push_back (std::stoi ((*match)[1].str()));
        return values;
    }
}

using Vst3ProgramChange = vst3host::Vst3HostTest;

TEST_F (Vst3ProgramChange, TheHostIsToldAfterItsCallHasReturnedWhenItServesThePluginsRunLoop)
{
    vst3host::PluginInstance plugin (*factory, handler);
    ASSERT_TRUE (plugin.isReady());
    auto& controller = plugin.controller;

    // The editor view in the host's window, on the frame with the run loop.
    IPtr<IPlugView> view = openView (plugin, *frame, window);
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (frame->hasWatches()) << "the plug-in hands its descriptors to the host's run loop";

    // The host selects the program, as from its preset list.
    handler.insideHostCall = true;
    const auto selected = controller->setParamNormalized (plugin.programChange.id, plugin.programValue (largeHall));
    handler.insideHostCall = false;
    EXPECT_EQ (selected, kResultOk);
    EXPECT_EQ (handler.restartsInsideHostCall, 0) << "a restart from inside the host's own call";

    frame->serveUntilIdle();
    for (size_t i = 0; i < plugin.pluginParameters.size(); ++i)
        EXPECT_EQ (integerValueOf (controller->getParamNormalized (plugin.pluginParameters[i]), i), largeHallValues[i])
            << "parameter " << i << " of the selected program";
    EXPECT_EQ (std::lround (controller->getParamNormalized (plugin.programChange.id) * plugin.programChange.stepCount), largeHall);

    closeView (view, *frame);
}

// A host that keeps its own copy of the parameters, with the plug-in's audio processing
// running, as a host keeps an instance while a project is open.
class Vst3HostCopyTest : public vst3host::Vst3HostTest
{
protected:
    // An instance with its audio processing set up and running, as a host keeps it
    // while a project is open.
    struct Processing
    {
        explicit Processing (vst3host::PluginInstance& instanceToRun) : instance (instanceToRun), processor (instance.component)
        {
            Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 44100.0 };
            EXPECT_NE (processor, nullptr);
            EXPECT_EQ (processor->setupProcessing (setup), kResultOk);
            EXPECT_EQ (instance.component->setActive (true), kResultOk);
            processor->setProcessing (true);
        }

        ~Processing()
        {
            processor->setProcessing (false);
            instance.component->setActive (false);
        }

        // One block of silence. The host hands over the values queued since the last
        // block, as it does, and takes in the changes the plug-in reports.
        void runBlock (HostParameterCopy& host)
        {
            ParameterChanges input, output;
            host.takeQueuedValues();
            for (const auto& [id, value] : host.takeInputChanges())
            {
                int32 index = 0;
                input.addParameterData (id, index)->addPoint (0, value, index);
            }

            std::vector<float> samples[4];
            float* channels[4];
            for (int c = 0; c < 4; ++c)
            {
                samples[c].assign (blockSize, 0.0f);
                channels[c] = samples[c].data();
            }
            Vst::AudioBusBuffers in {}, out {};
            in.numChannels = out.numChannels = 2;
            in.channelBuffers32 = channels;
            out.channelBuffers32 = channels + 2;

            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = blockSize;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &in;
            data.outputs = &out;
            data.inputParameterChanges = &input;
            data.outputParameterChanges = &output;
            EXPECT_EQ (processor->process (data), kResultOk);

            for (int32 q = 0; q < output.getParameterCount(); ++q)
            {
                auto* changes = output.getParameterData (q);
                int32 offset = 0;
                Vst::ParamValue value = 0.0;
                if (changes->getPointCount() > 0 && changes->getPoint (changes->getPointCount() - 1, offset, value) == kResultOk)
                    host.queue (changes->getParameterId(), value);
            }
            host.takeQueuedValues();
            host.readAfterBlock();
        }

        static constexpr int32 blockSize = 64;
        vst3host::PluginInstance& instance;
        FUnknownPtr<Vst::IAudioProcessor> processor;
    };

    // An instance as the host keeps it while a project is open: its parameters in the
    // host's copy, its editor view open when the host serves the run loop, its audio
    // processing running. Taken down in the reverse order.
    struct OpenInstance
    {
        OpenInstance (Vst3HostCopyTest& test, bool withView) : owner (test), instance (*test.factory, test.hostCopy)
        {
            if (! instance.isReady())
                return;
            owner.hostCopy.watch (*instance.controller, instance.pluginParameters);
            if (withView)
            {
                view = openView (instance, *owner.frame, owner.window);
                EXPECT_NE (view, nullptr);
            }
            processing = std::make_unique<Processing> (instance);
        }

        ~OpenInstance()
        {
            processing = nullptr;
            closeView (view, *owner.frame);
        }

        Vst3HostCopyTest& owner;
        vst3host::PluginInstance instance;
        IPtr<IPlugView> view;
        std::unique_ptr<Processing> processing;
    };

    // The host's turn: what the plug-in posted reaches the host (from the host's run loop
    // when it serves one), a block runs, and the host reads every parameter.
    std::vector<Vst::ParamValue> hostCycle (OpenInstance& open)
    {
        hostBlock (open);
        return hostReads (open);
    }

    void hostBlock (OpenInstance& open)
    {
        if (open.view != nullptr)
            frame->serveUntilIdle();
        open.processing->runBlock (hostCopy);
    }

    // The host's own controls read its copy, which sends what it holds as unsent.
    std::vector<Vst::ParamValue> hostReads (OpenInstance& open)
    {
        std::vector<Vst::ParamValue> read;
        for (const auto id : open.instance.pluginParameters)
            read.push_back (hostCopy.read (id));
        return read;
    }

    // The component's state, as the host saves it with its project.
    static std::vector<char> savedState (vst3host::PluginInstance& instance)
    {
        IPtr<MemoryStream> stream = owned (new MemoryStream());
        EXPECT_EQ (instance.component->getState (stream), kResultOk);
        return { stream->getData(), stream->getData() + stream->getSize() };
    }

    static IPtr<MemoryStream> streamOf (const std::vector<char>& bytes)
    {
        IPtr<MemoryStream> stream = owned (new MemoryStream());
        int32 written = 0;
        stream->write (const_cast<char*> (bytes.data()), (int32) bytes.size(), &written);
        stream->seek (0, IBStream::kIBSeekSet, nullptr);
        return stream;
    }

    HostParameterCopy hostCopy;
};

// Whether the host serves the plug-in's run loop (an editor view is open) or not.
class Vst3StateRestore : public Vst3HostCopyTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P (Vst3StateRestore, TheTurnedKnobsComeBackWhenTheHostSelectedTheProgramBeforeRestoring)
{
    // A project: "Tunnel" chosen from the host's list, four knobs turned, the project saved.
    std::vector<char> project;
    {
        OpenInstance open (*this, GetParam());
        ASSERT_TRUE (open.instance.isReady());
        open.instance.controller->setParamNormalized (open.instance.programChange.id, open.instance.programValue (tunnel));
        hostCycle (open);
        for (const auto& [parameter, value] : turnedKnobs)
            open.instance.controller->setParamNormalized (open.instance.pluginParameters[parameter], value);
        hostCycle (open);
        project = savedState (open.instance);
    }

    // The project opened again: the host selects the program it names, then restores
    // the state, and reads the parameters as it goes on.
    OpenInstance open (*this, GetParam());
    ASSERT_TRUE (open.instance.isReady());
    auto& instance = open.instance;

    instance.controller->setParamNormalized (instance.programChange.id, instance.programValue (tunnel));
    const auto stream = streamOf (project);
    ASSERT_EQ (instance.component->setState (stream), kResultTrue);
    stream->seek (0, IBStream::kIBSeekSet, nullptr);
    instance.controller->setComponentState (stream);   // the framework's controller answers "not implemented"

    std::vector<int> expected (std::begin (tunnelValues), std::end (tunnelValues));
    for (const auto& [parameter, value] : turnedKnobs)
        expected[parameter] = (int) (value * 127.0);   // the state keeps whole steps

    for (int cycle = 0; cycle < 3; ++cycle)
    {
        const auto read = hostCycle (open);
        for (size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ (integerValueOf (read[i], i), expected[i]) << "the host's value of parameter " << i << ", cycle " << cycle;
            EXPECT_EQ (integerValueOf (instance.controller->getParamNormalized (instance.pluginParameters[i]), i), expected[i])
                << "the plug-in's value of parameter " << i << ", cycle " << cycle;
        }
    }

    // A program the host selects later still applies: once the short time has passed
    // within which a selection that follows a restore keeps the restored values.
    juce::Thread::sleep (250);
    instance.controller->setParamNormalized (instance.programChange.id, instance.programValue (largeHall));
    hostCycle (open);
    const auto read = hostCycle (open);
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ (integerValueOf (read[i], i), largeHallValues[i]) << "the host's value of parameter " << i << " after a later selection";
}

// Where the plug-in's editor is while the host picks programs with its own controls shown:
// never opened (the plug-in runs its own message thread), open on the host's frame (the
// host's thread is the message thread), or opened and closed again before the picks.
enum class EditorCase
{
    neverOpened,
    open,
    openedAndClosed
};

class Vst3HostProgramPicks : public Vst3HostCopyTest, public ::testing::WithParamInterface<EditorCase>
{
protected:
    // The host picks a program from its list: through the program-change parameter, on
    // its own thread. Without a view the plug-in may answer from its own message thread;
    // the host gives such an answer a generous while to arrive, so that it lands in the
    // host's next cycle.
    void pick (OpenInstance& open, int program)
    {
        const int restartsBefore = hostCopy.restartCount();
        EXPECT_EQ (open.instance.controller->setParamNormalized (open.instance.programChange.id, open.instance.programValue (program)),
                   kResultOk);
        if (open.view == nullptr)
            for (int waited = 0; waited < 200 && hostCopy.restartCount() == restartsBefore; waited += 5)
                juce::Thread::sleep (5);
    }
};

TEST_P (Vst3HostProgramPicks, TheLastOfTwoPicksInARowIsWhatThePluginHoldsWhileTheHostEchoesItsCopy)
{
    // How the second pick follows the first, in host cycles (a block, then the host's
    // controls read the host's copy and send back what it holds as unsent).
    enum class Spacing
    {
        backToBack,
        betweenABlockAndTheReads,
        oneCycle,
        manyCycles
    };
    const std::pair<Spacing, const char*> spacings[] = {
        { Spacing::backToBack, "back to back" },
        { Spacing::betweenABlockAndTheReads, "the second between a block and the host's reads" },
        { Spacing::oneCycle, "one host cycle apart" },
        { Spacing::manyCycles, "many host cycles apart" },
    };

    for (const auto& [spacing, what] : spacings)
    {
        if (GetParam() == EditorCase::openedAndClosed)
        {
            vst3host::PluginInstance earlier (*factory, handler);
            ASSERT_TRUE (earlier.isReady());
            auto view = openView (earlier, *frame, window);
            EXPECT_NE (view, nullptr);
            closeView (view, *frame);
        }

        OpenInstance open (*this, GetParam() == EditorCase::open);
        ASSERT_TRUE (open.instance.isReady());
        hostCycle (open);

        pick (open, delayChaos);
        switch (spacing)
        {
            case Spacing::backToBack:
                break;
            case Spacing::betweenABlockAndTheReads:
                hostBlock (open);
                break;
            case Spacing::oneCycle:
                hostCycle (open);
                break;
            case Spacing::manyCycles:
                for (int cycle = 0; cycle < 20; ++cycle)
                    hostCycle (open);
                break;
        }
        pick (open, boingySprings);
        if (spacing == Spacing::betweenABlockAndTheReads)
            hostReads (open);

        for (int cycle = 0; cycle < 3; ++cycle)
            hostCycle (open);

        const auto read = hostReads (open);
        const auto stored = valuesInState (savedState (open.instance));
        ASSERT_EQ (stored.size(), std::size (boingySpringsValues)) << what;
        for (size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ (stored[i], boingySpringsValues[i]) << what << ": what the plug-in holds and stores of parameter " << i;
            EXPECT_EQ (integerValueOf (read[i], i), boingySpringsValues[i]) << what << ": the host's value of parameter " << i;
            EXPECT_EQ (integerValueOf (open.instance.controller->getParamNormalized (open.instance.pluginParameters[i]), i),
                       boingySpringsValues[i])
                << what << ": the controller's value of parameter " << i;
        }
    }
}

std::string editorCaseName (const ::testing::TestParamInfo<EditorCase>& editor)
{
    switch (editor.param)
    {
        case EditorCase::neverOpened: return "EditorNeverOpened";
        case EditorCase::open: return "EditorOpen";
        case EditorCase::openedAndClosed: return "EditorOpenedAndClosed";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P (Editor, Vst3HostProgramPicks,
                          ::testing::Values (EditorCase::neverOpened, EditorCase::open, EditorCase::openedAndClosed), editorCaseName);

std::string runLoopCaseName (const ::testing::TestParamInfo<bool>& runLoop)
{
    return runLoop.param ? "HostServesTheRunLoop" : "PluginRunsItsOwnMessageThread";
}

INSTANTIATE_TEST_SUITE_P (HostRunLoop, Vst3StateRestore, ::testing::Values (true, false), runLoopCaseName);
