/*
 * Compares the id of the process that owns the foreground window with this process's own id.
 */
#include "ForegroundWindow.h"

#include "WindowsApi.h"

namespace lorvaneq
{

bool isThisProcessInFront()
{
    const HWND window = GetForegroundWindow();

    // A null handle means no window is in front, which counts as true.
    if (window == nullptr)
        return true;

    DWORD owner = 0;
    GetWindowThreadProcessId (window, &owner);
    return owner == GetCurrentProcessId();
}

} // namespace lorvaneq
