// The audio thread must not touch the heap: a block that allocates can wait on the
// allocator's lock, which any thread may hold. This test program replaces the global
// operator new and counts the allocations made on the thread that runs processBlock,
// while that thread is inside it. After a short warm-up (the first blocks may size the
// MIDI buffers), a steady stream of blocks at every rate and block size, with
// parameters moving on the same thread between blocks and on another thread at once,
// must allocate nothing.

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
            processor->parameters[random.nextInt (numParameters)]->setValueNotifyingHost (random.nextFloat());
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
        processor->parameters[random.nextInt (numParameters)]->setValueNotifyingHost (random.nextFloat());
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
