#pragma once

// Shared fixtures for the core tests: a temporary home folder (so the processor's data
// folder is a fresh temporary one, never the real one), a processor driven through
// the juce::AudioProcessor interface the way a plug-in client drives it, MIDI events to
// feed it and read back, and a loopback HTTP server standing in for the maker's web
// server.

#include "FactoryBank.h"
#include "LoopbackHttpServer.h"
#include "MakerServer.h"
#include "Processor.h"
#include "ProcessorTestAccess.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace lorvaneq;

// Writes text to file, making its folders first.
inline void writeTextFile (const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
}

// Documents that a reader of small XML files must refuse, built from a valid one whose
// root element ends with closer: one nested far too deep inside its root, and one
// grown beyond a megabyte by a trailing comment.
inline std::string nestedTooDeep (std::string document, const std::string& closer)
{
    std::string opening;
    for (int i = 0; i < 100000; ++i)
        opening += "<a>";
    return document.insert (document.rfind (closer), opening);
}

inline std::string grownBeyondAMegabyte (const std::string& document)
{
    return document + "<!--" + std::string (1024 * 1024, ' ') + "-->";
}

// One MIDI event as a plug-in client sees it: sample position and bytes.
struct MidiEvent
{
    int position;
    std::vector<int> bytes;

    bool operator== (const MidiEvent& other) const { return position == other.position && bytes == other.bytes; }
};

inline std::ostream& operator<< (std::ostream& stream, const MidiEvent& event)
{
    stream << "@" << event.position << " {";
    for (size_t i = 0; i < event.bytes.size(); ++i)
        stream << (i > 0 ? " " : "") << "0x" << std::hex << event.bytes[i] << std::dec;
    return stream << "}";
}

inline std::vector<MidiEvent> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<MidiEvent> events;
    for (const auto metadata : midi)
        events.push_back ({ metadata.samplePosition, std::vector<int> (metadata.data, metadata.data + metadata.numBytes) });
    return events;
}

inline void PrintTo (const MidiMapEntry& entry, std::ostream* stream)
{
    *stream << "{cc " << entry.cc << ", channel " << entry.channel << ", " << entry.minValue << ".." << entry.maxValue << "}";
}

// A control change at sample position 0, as an echo leaves the processor.
inline MidiEvent echo (int status, int controller, int value)
{
    return { 0, { status, controller, value } };
}

// A fresh, empty folder under the system's temporary folder, deleted with its content.
struct TemporaryFolder
{
    TemporaryFolder() = default;
    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    // Names of everything in the folder, hidden files included, sorted.
    juce::StringArray names() const
    {
        juce::StringArray result;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            result.add (f.getFileName());
        result.sort (false);
        return result;
    }

    const juce::File folder = makeUniqueTemporaryFolder ("lorvaneq-test");
};

// An object's bytes, to compare whole records and banks.
template <typename Object>
juce::MemoryBlock snapshot (const Object& object)
{
    return { &object, sizeof (Object) };
}

// The integer values of factory program n in table order (fresh programs from 16 on).
inline std::array<int, numParameters> factoryProgramValues (int n)
{
    std::array<int, numParameters> values {};
    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = n < numFactoryPrograms ? factoryPrograms[n].values[i] : parameterDefinitions[i].defaultValue;
    return values;
}

// Counts what a processor tells its host while this listens to it. Some notices come
// as messages: the test's thread is the message thread, and they arrive when the test
// calls deliverPostedMessages.
class HostNotifications : public juce::AudioProcessorListener
{
public:
    explicit HostNotifications (juce::AudioProcessor& processorToWatch) : watched (processorToWatch)
    {
        juce::MessageManager::getInstance(); // the first call makes this thread the message thread
        for (auto& value : lastValues)
            value = -1.0f;
        watched.addListener (this);
    }
    ~HostNotifications() override { watched.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        ++parameterChanges;
        if (index >= 0 && index < numParameters)
            lastValues[(size_t) index] = value;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.programChanged)
            ++programChanges;
    }

    std::atomic<int> parameterChanges { 0 };
    std::atomic<int> programChanges { 0 };
    // The value each parameter was last told at; -1 before.
    std::array<std::atomic<float>, numParameters> lastValues;

private:
    juce::AudioProcessor& watched;
};

// Delivers every message posted to the message thread so far. Call it on the message
// thread (see HostNotifications). The queue keeps its order: once a message posted now
// has arrived, every one posted before it has.
inline void deliverPostedMessages()
{
    auto* messages = juce::MessageManager::getInstance();
    const auto arrived = std::make_shared<std::atomic<bool>> (false);
    const auto markArrival = [arrived] { *arrived = true; };
    ASSERT_TRUE (messages->callAsync (markArrival));

    while (! *arrived)
        messages->runDispatchLoopUntil (0);
}

// Points the maker's server address at `baseAddress` for its lifetime, then back.
class MakerServerOverride
{
public:
    explicit MakerServerOverride (const std::string& baseAddress)
        : previous (lorvaneq::makerServerAddress())
    {
        lorvaneq::setMakerServerAddressOverride (baseAddress);
    }

    ~MakerServerOverride() { lorvaneq::setMakerServerAddressOverride (previous); }

private:
    const juce::String previous;
};

// A loopback server that the maker's server address points at for its lifetime.
struct MakerServerStandIn
{
    template <typename... ServerArguments>
    explicit MakerServerStandIn (ServerArguments&&... arguments)
        : server (std::forward<ServerArguments> (arguments)...), pointingAtIt (server.baseAddress()) {}

    lorvaneq::testing::LoopbackHttpServer server;
    MakerServerOverride pointingAtIt;
};

// Every processor a test builds on a day without a recorded check starts the update
// check. So that no test process ever asks the real server, the whole run points the
// address at a loopback port that is bound but not listening: connections are refused
// at once. Tests that need answers put a MakerServerStandIn in front of it.
class NoMakerServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        namespace sockets = lorvaneq::testing::sockets;
        unsigned short port = 0;
        refusing = sockets::bindLoopback (false, port);

        ASSERT_NE (refusing, sockets::invalid);
        lorvaneq::setMakerServerAddressOverride ("http://127.0.0.1:" + juce::String (port));
    }

    void TearDown() override
    {
        if (refusing != lorvaneq::testing::sockets::invalid)
            lorvaneq::testing::sockets::close (refusing);
    }

private:
    const lorvaneq::testing::sockets::Library socketLibrary;
    lorvaneq::testing::sockets::Handle refusing = lorvaneq::testing::sockets::invalid;
};

inline ::testing::Environment* const noMakerServerEnvironment =
    ::testing::AddGlobalTestEnvironment (new NoMakerServerEnvironment());

// Deterministic noise in -0.5..0.5, different per channel.
inline void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::uint32 seed)
{
    juce::Random random ((juce::int64) seed);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);
}

inline float peakOf (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        peak = juce::jmax (peak, buffer.getMagnitude (channel, 0, buffer.getNumSamples()));
    return peak;
}

// Prepares a processor for a host rate, as a client does before playing.
inline void prepareProcessor (juce::AudioProcessor& processor, double hostRate, int blockSize = 512)
{
    processor.setRateAndBufferSizeDetails (hostRate, blockSize);
    processor.prepareToPlay (hostRate, blockSize);
}

// A processor in a temporary home, driven as a plug-in client drives it.
class ProcessorTest : public ::testing::Test
{
protected:
    ProcessorTest() { useTestClock(); }

    // A fresh processor in the same home, as when a host loads the plug-in again.
    void restart()
    {
        processor.reset();
        processor = std::make_unique<LorvaneqAudioProcessor>();
        useTestClock();
    }

    // The restore guard reads `now` (milliseconds) instead of the real clock.
    void useTestClock()
    {
        ProcessorTestAccess::setRestoreGuardClock (*processor, [this] { return now; });
    }

    std::array<int, numParameters> integerValues() const
    {
        std::array<int, numParameters> values {};
        for (int i = 0; i < numParameters; ++i)
            values[(size_t) i] = processor->getWejParameter (i).getIntegerValue();
        return values;
    }

    std::array<float, numParameters> normalisedValues() const
    {
        std::array<float, numParameters> values {};
        for (int i = 0; i < numParameters; ++i)
            values[(size_t) i] = processor->getWejParameter (i).getValue();
        return values;
    }

    int integerValue (const char* id)
    {
        const auto& p = parameter (id);
        return p.getIntegerValue();
    }

    void prepare (double hostRate, int blockSize = 512) { prepareProcessor (*processor, hostRate, blockSize); }

    // Replaces the processor by a new one that starts from an empty data folder, as a
    // first instance does (the old one writes its files when it is destroyed).
    void renewProcessor()
    {
        processor.reset();
        home.dataFolder().deleteRecursively();
        restart();
    }

    // A second processor in the same home, prepared like the first: a reference to
    // compare the sound with (swap it in to drive it).
    static std::unique_ptr<LorvaneqAudioProcessor> makePreparedTwin (double hostRate)
    {
        auto twin = std::make_unique<LorvaneqAudioProcessor>();
        prepareProcessor (*twin, hostRate);
        return twin;
    }

    // One audio block, under the callback lock as every client holds it.
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        process (buffer, midi);
    }

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        const juce::ScopedLock lock (processor->getCallbackLock());
        processor->processBlock (buffer, midi);
    }

    // Runs numSamples of noise through the processor in blocks; returns the output.
    juce::AudioBuffer<float> processNoise (int numSamples, juce::uint32 seed = 1, int blockSize = 512)
    {
        juce::AudioBuffer<float> all (2, numSamples);
        fillWithNoise (all, seed);
        processInBlocks (all, blockSize);
        return all;
    }

    juce::AudioBuffer<float> processSilence (int numSamples, int blockSize = 512)
    {
        juce::AudioBuffer<float> all (2, numSamples);
        all.clear();
        processInBlocks (all, blockSize);
        return all;
    }

    void processInBlocks (juce::AudioBuffer<float>& all, int blockSize)
    {
        for (int start = 0; start < all.getNumSamples(); start += blockSize)
        {
            const int length = juce::jmin (blockSize, all.getNumSamples() - start);
            juce::AudioBuffer<float> block (all.getArrayOfWritePointers(), 2, start, length);
            process (block);
        }
    }

    // One block of silence with the messages at sample positions 0, 1, 2, ...; returns
    // the MIDI the processor hands back to the client.
    std::vector<MidiEvent> processMidi (std::initializer_list<juce::MidiMessage> messages, int blockSize = 64)
    {
        juce::MidiBuffer midi;
        int position = 0;
        for (const auto& message : messages)
            midi.addEvent (message, position++);
        return processMidiBuffer (midi, blockSize);
    }

    std::vector<MidiEvent> processMidiBuffer (juce::MidiBuffer& midi, int blockSize = 64)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        process (block, midi);
        return eventsOf (midi);
    }

    LorvaneqAudioProcessor::WejParameter& parameter (const char* id)
    {
        const int index = processor->findParameterIndex (id);
        EXPECT_GE (index, 0) << id;
        return *&processor->getWejParameter (index);
    }

    TemporaryHome home;
    juce::int64 now = 1000000;
    std::unique_ptr<LorvaneqAudioProcessor> processor { std::make_unique<LorvaneqAudioProcessor>() };
};
