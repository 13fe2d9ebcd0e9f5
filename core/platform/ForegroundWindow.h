#pragma once

// Whether a window of this process is the one in front: the editor shows tool tips only
// then. True too when no window is in front at all. One implementation file per platform
// in this folder. Message thread.
bool isThisProcessInFront();
