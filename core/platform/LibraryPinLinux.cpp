#include "LibraryPin.h"

#include <dlfcn.h>

namespace lorvaneq
{

bool keepLibraryLoaded (const void* anyAddressInIt)
{
    Dl_info info {};

    if (dladdr (anyAddressInIt, &info) == 0 || info.dli_fname == nullptr)
        return false;

    // RTLD_NOLOAD only takes another reference to the library already mapped;
    // RTLD_NODELETE makes it stay when every reference has gone.
    return dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

} // namespace lorvaneq
