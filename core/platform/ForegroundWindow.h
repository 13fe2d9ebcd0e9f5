#pragma once

// Whether a window of this process is in front: true when the system's foreground
// window belongs to this process, and also when no window is in front at all. The
// editor shows tool tips only then, so that a tip never pops up over another
// program's window. Message thread.
bool isForegroundWindowOfThisProcess();
