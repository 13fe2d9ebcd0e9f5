#pragma once

// Shared by the fuzz targets: a temporary home folder for the whole run (the processor's
// data folder lies inside it, and today's update check is recorded there so no instance
// asks a server), one processor built once and prepared, the way the real code reads a
// file (the input is written to a file in the data folder first), and the readers a host
// and the editor use after every input.

#include "Processor.h"
#include "ProcessorTestAccess.h"
#include "TemporaryHome.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace lorvaneq;

namespace lorvaneq::fuzz
{
// Stops the run with a message when an invariant does not hold: the fuzzer then keeps
// the input that broke it.
inline void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The run's home folder, made on first use and deleted when the program ends.
inline TemporaryHome& home()
{
    static TemporaryHome instance (true);
    return instance;
}

// The one processor every input goes to, prepared as a host prepares it. It lives for
// the whole run (reachable, so no leak is reported).
inline LorvaneqAudioProcessor& processor()
{
    static LorvaneqAudioProcessor* instance = []
    {
        home();
        auto* p = new LorvaneqAudioProcessor();
        p->setRateAndBufferSizeDetails (44100.0, 64);
        p->prepareToPlay (44100.0, 64);
        return p;
    }();
    return *instance;
}

// Writes the input to a file of that name in the data folder, as a user's file or the
// processor's own file would lie there, and returns its full path.
inline juce::String writeInputFile (const std::uint8_t* data, std::size_t size, const char* fileName)
{
    const auto file = home().dataFolder().getChildFile (fileName);
    file.replaceWithData (data, size);
    return file.getFullPathName();
}

inline juce::MemoryBlock stateOf (LorvaneqAudioProcessor& p)
{
    juce::MemoryBlock state;
    p.getStateInformation (state);
    return state;
}

// Byte-for-byte equality (juce::MemoryBlock's own comparison hands memcmp a null
// pointer for empty blocks).
inline bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

// One block through processBlock under the callback lock, as every client runs it.
inline void runBlock (LorvaneqAudioProcessor& p, juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    const juce::ScopedLock lock (p.getCallbackLock());
    p.processBlock (block, midi);
}

// A short block of silence that carries the given MIDI into the processor.
inline void playMidi (LorvaneqAudioProcessor& p, juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> block (2, 16);
    block.clear();
    runBlock (p, block, midi);
}

// What hosts and the editor read after any load: the current program in range, every
// name readable, the state writable, the parameters finite, and a block of sound finite
// and within full scale.
inline void exerciseReaders (LorvaneqAudioProcessor& p)
{
    const int current = p.getCurrentProgram();
    require (current >= 0 && current < juce::jmax (1, p.getNumPrograms()), "current program in range");

    for (int i = 0; i < p.getNumPrograms(); ++i)
        (void) p.getProgramName (i);

    (void) stateOf (p);

    for (auto* parameter : p.getParameters())
        require (std::isfinite (parameter->getValue()), "parameter value finite");

    juce::AudioBuffer<float> block (2, 32);
    for (int i = 0; i < 32; ++i)
    {
        block.setSample (0, i, i % 2 == 0 ? 0.5f : -0.5f);
        block.setSample (1, i, 0.25f);
    }
    juce::MidiBuffer midi;
    runBlock (p, block, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 32; ++i)
        {
            const float sample = block.getSample (channel, i);
            require (std::isfinite (sample) && std::abs (sample) <= 1.0f, "sound finite and within full scale");
        }
}
} // namespace lorvaneq::fuzz
