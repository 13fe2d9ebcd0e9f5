#pragma once

// For the platform layer's Linux files, which include the framework's X11 declarations
// (JUCE_GUI_BASICS_INCLUDE_XHEADERS) and its headers before this one. Defined in
// WindowSystemErrorGuardLinux.cpp, beside the process's X error handler of the plug-in's
// that it uses.

namespace lorvaneq
{

// X errors of requests about windows of other programs, which may vanish between two
// requests, noted here instead of going to the process's handler, which in a plug-in host
// may be Xlib's default one that ends the process. While one lives, the plug-in's handler
// stands on top of the process's and takes the errors of the framework's connection;
// errors of other connections go on as before. For a few requests over the framework's X
// connection, with its lock held, on the message thread.
class NotedXErrors
{
public:
    explicit NotedXErrors (::Display* frameworkConnection);
    ~NotedXErrors();

    NotedXErrors (const NotedXErrors&) = delete;
    NotedXErrors& operator= (const NotedXErrors&) = delete;

    // Whether any request made so far failed (waits for their answers).
    bool any() const;

private:
    ::Display* display;
    // Whether this put the handler on top (it was not there already).
    bool putHandlerOnTop = false;
};

} // namespace lorvaneq
