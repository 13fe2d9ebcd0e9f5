// Windows reports a failed window call to its caller alone: no handler of the process's
// sees it, so there is nothing to keep from the host.

#include "WindowSystemErrorGuard.h"

namespace lorvaneq
{

WindowSystemErrorGuard::WindowSystemErrorGuard() = default;

WindowSystemErrorGuard::~WindowSystemErrorGuard() = default;

} // namespace lorvaneq
