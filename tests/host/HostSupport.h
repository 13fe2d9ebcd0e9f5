#pragma once

// Shared fixtures for the test host: the two built modules, loading an instance of one
// through JUCE's own plug-in hosting, driving it as a host's audio thread does (in line,
// or on a thread of its own while the test does other things), and the checks every
// hosted output sample must pass.

#include "RepeatingThread.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

struct ModuleCase
{
    const char* formatName;     // "VST3" or "VST"
    const char* path;
    const char* version;        // as JUCE's hosting renders the module's version
    const char* category;
    bool reportsDefaults;       // VST2 has no way to tell a host a parameter's default
};

inline std::ostream& operator<< (std::ostream& stream, const ModuleCase& c) { return stream << c.formatName; }

// The VST3 module as JUCE's hosting opens it: the bundle, or on Windows the binary inside
// it (this JUCE version's hosting takes only that there, as its scan finds it).
#ifdef _WIN32
 #define LORVANEQ_VST3_HOSTED LORVANEQ_VST3_MODULE "/Contents/x86_64-win/Lorvane-Q.vst3"
#else
 #define LORVANEQ_VST3_HOSTED LORVANEQ_VST3_MODULE
#endif

inline const ModuleCase vst3Module { "VST3", LORVANEQ_VST3_HOSTED, "1.0.2", "Fx|Reverb|Stereo", true };
inline const ModuleCase vst2Module { "VST", LORVANEQ_VST2_MODULE, "1.0.2.0", "Effect", false };   // 0x00010002

inline bool isVst3 (const ModuleCase& c) { return std::strcmp (c.formatName, "VST3") == 0; }

// The VST3 bundle's binary for this system.
inline juce::File vst3Binary()
{
   #ifdef _WIN32
    return juce::File (LORVANEQ_VST3_MODULE).getChildFile ("Contents/x86_64-win/Lorvane-Q.vst3");
   #else
    return juce::File (LORVANEQ_VST3_MODULE).getChildFile ("Contents/x86_64-linux/Lorvane-Q.so");
   #endif
}

// Where the modules keep their files while the test host runs: under the temporary home
// of the run on Linux, in the roaming application-data folder of the Wine prefix on Windows.
inline juce::File modulesDataFolder()
{
   #ifdef _WIN32
    const auto applicationData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #else
    const auto applicationData = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
   #endif
    return applicationData.getChildFile ("PalisanderAcoustic/Lorvane-Q");
}

inline std::unique_ptr<juce::AudioPluginFormat> makeFormat (const ModuleCase& c)
{
    if (isVst3 (c))
        return std::make_unique<juce::VST3PluginFormat>();
    return std::make_unique<juce::VSTPluginFormat>();
}

// One module's format and its description, found as a host's scanner finds them. Makes
// as many instances as a test wants. Create and delete instances on the message thread.
class HostedModule
{
public:
    explicit HostedModule (const ModuleCase& c) : format (makeFormat (c))
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format->findAllTypesForFile (types, c.path);
        if (types.size() == 1)
            description = *types[0];
    }

    bool wasFound() const { return description.name.isNotEmpty(); }

    std::unique_ptr<juce::AudioPluginInstance> createInstance (double rate = 44100.0, int blockSize = 512)
    {
        juce::String error;
        auto instance = format->createInstanceFromDescription (description, rate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
};

// Prepares an instance for a rate and an announced largest block, as a host does
// before it starts its audio callbacks.
inline void prepareHosted (juce::AudioPluginInstance& instance, double rate, int announcedBlockSize)
{
    instance.releaseResources();
    instance.setRateAndBufferSizeDetails (rate, announcedBlockSize);
    instance.prepareToPlay (rate, announcedBlockSize);
}

// Sets every one of the twenty parameters to one normalised value; the instance takes
// them in at its next block.
inline void setAllParameters (juce::AudioPluginInstance& instance, float normalisedValue)
{
    const auto& parameters = instance.getParameters();
    for (int i = 0; i < 20 && i < parameters.size(); ++i)
        parameters[i]->setValue (normalisedValue);
}

// What a host sees of every output sample: a finite number, within full scale, and
// not a denormal (which costs the host's own processing dearly). The bits are examined
// directly, so the test's own floating-point mode cannot hide a denormal.
struct OutputCheck
{
    bool finite = true, withinFullScale = true, normal = true;
    float peak = 0.0f;

    void add (const juce::AudioBuffer<float>& buffer, int channels = 2)
    {
        for (int channel = 0; channel < channels; ++channel)
        {
            const float* samples = buffer.getReadPointer (channel);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float sample = samples[i];
                std::uint32_t bits;
                std::memcpy (&bits, &sample, sizeof (bits));
                const bool exponentIsZero = (bits & 0x7f800000u) == 0;

                finite = finite && std::isfinite (sample);
                withinFullScale = withinFullScale && std::abs (sample) <= 1.0f;
                normal = normal && ! (exponentIsZero && (bits & 0x007fffffu) != 0);
                if (std::isfinite (sample))
                    peak = juce::jmax (peak, std::abs (sample));
            }
        }
    }

    bool allGood() const { return finite && withinFullScale && normal; }
};

inline std::ostream& operator<< (std::ostream& stream, const OutputCheck& check)
{
    return stream << "finite " << check.finite << ", within full scale " << check.withinFullScale
                  << ", no denormals " << check.normal << ", peak " << check.peak;
}

// Renders numSamples through the instance in blocks whose sizes nextBlockSize gives,
// with input from makeInput (channel, sample index from the start); every output
// sample goes through the check. A fresh MIDI buffer per block, as hosts give, filled
// by addMidi (buffer, index of the block's first sample, block length) when given.
inline OutputCheck renderHosted (juce::AudioPluginInstance& instance, int numSamples,
                                 const std::function<int()>& nextBlockSize,
                                 const std::function<float (int, int)>& makeInput,
                                 const std::function<void (juce::MidiBuffer&, int, int)>& addMidi = {})
{
    OutputCheck check;
    juce::AudioBuffer<float> block;

    for (int start = 0; start < numSamples;)
    {
        const int length = juce::jmin (juce::jmax (1, nextBlockSize()), numSamples - start);
        block.setSize (2, length, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                block.setSample (channel, i, makeInput (channel, start + i));

        juce::MidiBuffer midi;
        if (addMidi)
            addMidi (midi, start, length);
        instance.processBlock (block, midi);
        check.add (block);
        start += length;
    }

    return check;
}

// A host's audio thread running beside the test: from construction until stopAndJoin
// (or destruction) it renders blocks of noise (seeded with seed) through the prepared
// instance, with a fresh copy of midiEachBlock in every block, puts every output sample
// through the check and counts the blocks.
class HostAudioThread
{
public:
    HostAudioThread (juce::AudioPluginInstance& instance, int blockSize, juce::int64 seed,
                     const juce::MidiBuffer& midiForEachBlock = {})
        : buffer (2, blockSize), random (seed), midiEachBlock (midiForEachBlock),
          thread ([this, &instance] { renderBlock (instance); })
    {
    }

    void stopAndJoin()                     { thread.stopAndJoin(); }
    void waitForBlocks (int count) const   { thread.waitForRounds (count); }
    int blocks() const                     { return thread.roundsRun(); }

    std::atomic<bool> soundWasGood { true };

private:
    void renderBlock (juce::AudioPluginInstance& instance)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int s = 0; s < buffer.getNumSamples(); ++s)
                buffer.setSample (channel, s, random.nextFloat() - 0.5f);
        juce::MidiBuffer midi (midiEachBlock);
        instance.processBlock (buffer, midi);
        OutputCheck check;
        check.add (buffer);
        if (! check.allGood())
            soundWasGood = false;
    }

    juce::AudioBuffer<float> buffer;
    juce::Random random;
    const juce::MidiBuffer midiEachBlock;
    RepeatingThread thread;   // last: it starts once the members above exist
};
