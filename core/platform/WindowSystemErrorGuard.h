#pragma once

namespace lorvaneq
{

// Keeps the errors that the window system reports for the plug-in's own requests from the
// host. Where that system hands every error of the process to one handler (X on Linux,
// which a host sets up for its own windows and which often ends the process), a request
// of the framework's about a window that has just gone (the host's, closed at that
// moment) must not reach it. While any guard lives, the errors of the framework's own
// connection to the display are taken here, and every other error goes on to the
// handler that was there before, so the host's own errors still reach it. The handler
// stays until no window of the plug-in is left after the last guard has gone (a host's
// wrapper takes its window down after the editor), and is taken out then unless the
// host has set one of its own on top of it meanwhile, which stays in place (the guard's
// then just passes errors on). In the standalone program the framework handles these
// errors itself, and a guard does nothing.
//
// Held by the editor for its lifetime. One implementation file per platform in this
// folder. Message thread.
class WindowSystemErrorGuard
{
public:
    WindowSystemErrorGuard();
    ~WindowSystemErrorGuard();

    WindowSystemErrorGuard (const WindowSystemErrorGuard&) = delete;
    WindowSystemErrorGuard& operator= (const WindowSystemErrorGuard&) = delete;

private:
    // Whether this guard counts (not in the standalone program, nor without a display).
    bool holds = false;
};

} // namespace lorvaneq
