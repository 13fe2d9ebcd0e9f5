// The audio thread must not touch the heap: a block that allocates can wait on the
// allocator's lock, which any thread may hold. This test program replaces the global
// operator new and counts the allocations made on the thread that runs processBlock,
// while that thread is inside it. After a short warm-up (the first blocks may size the
// MIDI buffers), a steady stream of blocks at every rate and block size must allocate
// nothing: blocks full of MIDI (notes, mapped controllers that move parameters and echo,
// program changes, and the messages that are ignored, system exclusive among them),
// with parameters moving on the same thread between blocks and on another thread at
// once.

#include "TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace
{
    thread_local bool countingThisThread = false;
    thread_local long allocationsOnThisThread = 0;

    void* allocate (std::size_t size)
    {
        if (countingThisThread)
            ++allocationsOnThisThread;
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    // Allocations made on this thread while an instance of this is alive.
    class AllocationCount
    {
    public:
        AllocationCount() { allocationsOnThisThread = 0; countingThisThread = true; }
        ~AllocationCount() { countingThisThread = false; }
        long count() const { return allocationsOnThisThread; }
    };
}

void* operator new (std::size_t size)                               { return allocate (size); }
void* operator new[] (std::size_t size)                             { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept                             { std::free (p); }
void operator delete[] (void* p) noexcept                           { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept              { std::free (p); }

namespace
{
    struct AllocationCase
    {
        double hostRate;
        int blockSize;
    };

    std::ostream& operator<< (std::ostream& stream, const AllocationCase& c)
    {
        return stream << c.hostRate << " Hz, blocks of " << c.blockSize;
    }
}

class ProcessorAllocationTest : public ProcessorTest, public ::testing::WithParamInterface<AllocationCase>
{
protected:
    // A block's worth of MIDI as a busy host sends it, spread over the block.
    static void fillWithMidi (juce::MidiBuffer& midi, juce::Random& random, int blockSize)
    {
        const auto at = [&] { return random.nextInt (blockSize); };
        const auto channel = [&] { return 1 + random.nextInt (16); };
        midi.addEvent (juce::MidiMessage::noteOn (channel(), random.nextInt (128), (juce::uint8) (1 + random.nextInt (127))), at());
        midi.addEvent (juce::MidiMessage::noteOff (channel(), random.nextInt (128)), at());
        for (int n = 0; n < 4; ++n)
            midi.addEvent (juce::MidiMessage::controllerEvent (channel(), 20 + random.nextInt (10), random.nextInt (128)), at());
        midi.addEvent (juce::MidiMessage::programChange (channel(), random.nextInt (128)), at());
        midi.addEvent (juce::MidiMessage::pitchWheel (channel(), random.nextInt (16384)), at());
        midi.addEvent (juce::MidiMessage::channelPressureChange (channel(), random.nextInt (128)), at());
        const juce::uint8 sysex[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0xF7 };
        midi.addEvent (sysex, (int) sizeof (sysex), at());
    }

    // One block as a host's audio thread runs it, counting only what processBlock does.
    long processCounted (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
    {
        const juce::ScopedLock lock (processor->getCallbackLock());
        const AllocationCount allocations;
        processor->processBlock (block, midi);
        return allocations.count();
    }
};

// The count would pass vacuously if the replacement were not in force.
TEST (AllocationCount, SeesAnAllocationOnItsThreadAndNoneOnOthers)
{
    std::atomic<bool> go { false };
    std::thread other ([&]
    {
        while (! go.load())
            std::this_thread::yield();
        auto uncounted = std::make_unique<int> (2);
    });

    long seen = 0;
    {
        const AllocationCount allocations;
        auto counted = std::make_unique<int> (1);
        go = true;
        other.join();
        seen = allocations.count();
    }
    EXPECT_EQ (seen, 1);
}

TEST_P (ProcessorAllocationTest, SteadyStateBlocksAllocateNothing)
{
    const auto c = GetParam();
    prepare (c.hostRate, c.blockSize);

    // Every parameter on a controller (two on each of ten), so controllers move them
    // and every change echoes; program changes are taken.
    for (int i = 0; i < numParameters; ++i)
        processor->setMidiMapEntry (i, { 20 + i / 2, i % 3, 0, 127 });
    processor->setGlobalSetting (receiveMidiProgramSetting, 1);

    // A host keeps one MIDI buffer for its callbacks, sized once.
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    juce::AudioBuffer<float> block (2, c.blockSize);

    // Another thread automates at the same time, as a host's automation thread does.
    std::atomic<bool> stop { false };
    std::thread automation ([&]
    {
        juce::Random random (5);
        while (! stop.load())
        {
            processor->getWejParameter (random.nextInt (numParameters)).setValueNotifyingHost (random.nextFloat());
            std::this_thread::yield();
        }
    });

    juce::Random random (9);
    const int warmUpBlocks = 8;
    const int measuredSamples = juce::jmax (16384, 8 * c.blockSize);
    long allocations = 0;

    for (int done = 0, blockIndex = 0; done < measuredSamples; ++blockIndex)
    {
        fillWithNoise (block, (juce::uint32) blockIndex);
        midi.clear();
        fillWithMidi (midi, random, c.blockSize);
        processor->getWejParameter (random.nextInt (numParameters)).setValueNotifyingHost (random.nextFloat());
        processor->requestSpringKick (0.5f);

        const long inThisBlock = processCounted (block, midi);
        if (blockIndex >= warmUpBlocks)
        {
            allocations += inThisBlock;
            done += c.blockSize;
        }
    }

    stop = true;
    automation.join();
    EXPECT_EQ (allocations, 0);
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlockSizes, ProcessorAllocationTest, ::testing::Values (
    AllocationCase { 44100.0, 1 },   AllocationCase { 44100.0, 512 },  AllocationCase { 48000.0, 64 },
    AllocationCase { 96000.0, 17 },  AllocationCase { 192000.0, 4096 }, AllocationCase { 8000.0, 256 },
    AllocationCase { 50000.0, 2 },   AllocationCase { 384000.0, 512 }));
