#pragma once

namespace lorvaneq
{

// Keeps the shared library that contains `anyAddressInIt` (a function of it)
// loaded until the process ends, even after the plug-in module that brought it
// in is unloaded. For libraries that may still run a thread of their own after
// the plug-in's last call into them has returned, or whose function a handler of
// the process may still call. Returns false when the library could not be
// pinned. Any thread; pinning twice does no harm.
bool keepLibraryLoaded (const void* anyAddressInIt);

} // namespace lorvaneq
