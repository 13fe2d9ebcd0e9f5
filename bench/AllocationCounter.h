#pragma once

#include <cstddef>

namespace lorvaneq::bench
{
// Bytes handed out by the global operator new since the program started (this
// benchmark program replaces operator new to count them).
std::size_t allocatedBytes() noexcept;
}
