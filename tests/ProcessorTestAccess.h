#pragma once

// The one door through which test programs (the core tests, the fuzz targets, the
// benchmarks) reach values inside the processor that its public face does not show:
// the engines-busy flag, the values and kick waiting for the audio thread, the
// sample-and-hold state, the restore guard's clock, the whole bank image and the
// settings reader. Everything else is tested through the public face.

#include "Processor.h"

namespace lorvaneq
{

struct ProcessorTestAccess
{
    using Processor = LorvaneqAudioProcessor;

    static std::atomic<bool>& enginesBusy (Processor& p)                 { return p.enginesBusy; }
    static std::atomic<float>& pendingKickVelocity (Processor& p)        { return p.pendingKickVelocity; }
    static std::atomic<std::uint32_t>& pendingParameterMask (Processor& p) { return p.pendingParameterMask; }
    static int pendingParameterValue (Processor& p, int index)           { return p.pendingParameterValues[(size_t) index].load(); }

    static std::int32_t holdCounter (const Processor& p)                 { return p.holdCounter; }
    static std::int32_t holdCount (const Processor& p)                   { return p.holdCount; }
    static float internalSampleRate (const Processor& p)                 { return p.internalSampleRate; }
    static void processStereoFrame (Processor& p, float& left, float& right) { p.processStereoFrame (left, right); }

    // The clock of the restore guard (milliseconds that never jump).
    static void setRestoreGuardClock (Processor& p, std::function<juce::int64()> clock) { p.restoreGuardClock = std::move (clock); }

    static const juce::String& midiMapFilePath (const Processor& p)      { return p.midiMapFilePath; }
    static void loadSettings (Processor& p)                              { p.loadSettings(); }

    // The bank as one image. Read or written while no other thread uses the processor.
    static ProgramBank& bank (Processor& p)                              { return p.programBank; }
};

} // namespace lorvaneq
