#include "LibraryPin.h"

#include "WindowsApi.h"

namespace lorvaneq
{

bool keepLibraryLoaded (const void* anyAddressInIt)
{
    // GET_MODULE_HANDLE_EX_FLAG_PIN keeps the module mapped until the process ends,
    // whatever FreeLibrary calls follow.
    HMODULE module = nullptr;
    return GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                               static_cast<LPCWSTR> (anyAddressInIt), &module) != 0;
}

} // namespace lorvaneq
