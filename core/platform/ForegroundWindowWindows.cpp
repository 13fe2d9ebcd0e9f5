#include "ForegroundWindow.h"

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
 #define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

bool isThisProcessInFront()
{
    const HWND window = GetForegroundWindow();

    if (window == nullptr)
        return true;

    DWORD owner = 0;
    GetWindowThreadProcessId (window, &owner);
    return owner == GetCurrentProcessId();
}
