#include "ForegroundWindow.h"

#include "WindowsApi.h"

bool isThisProcessInFront()
{
    const HWND window = GetForegroundWindow();

    if (window == nullptr)
        return true;

    DWORD owner = 0;
    GetWindowThreadProcessId (window, &owner);
    return owner == GetCurrentProcessId();
}
