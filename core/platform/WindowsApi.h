#pragma once

// The Windows API as the platform layer's Windows files use it: without the min/max
// macros, which break std::min and std::max, and without the rarely used parts.

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
 #define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
