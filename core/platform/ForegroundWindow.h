#pragma once

namespace lorvaneq
{

// Whether the window in front belongs to this process, or no window is in front at all
// (nor a display to show one on): the editor shows tool tips only then. One
// implementation file per platform in this folder. Message thread.
bool isThisProcessInFront();

} // namespace lorvaneq
