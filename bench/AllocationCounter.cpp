/*
 * Replaces the global operator new and delete so each allocation adds its requested size to an
 * atomic running total; frees never subtract from it.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> totalBytes { 0 };
}

std::size_t lorvaneq::bench::allocatedBytes() noexcept
{
    return totalBytes.load();
}

void* operator new (std::size_t size)
{
    totalBytes += size;
    // A zero-byte request asks malloc for one byte, so each call gets its own pointer.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
