#pragma once

// For the platform layer's Linux files, which include the framework's X11 declarations
// (JUCE_GUI_BASICS_INCLUDE_XHEADERS) and its headers before this one.

namespace lorvaneq
{

// X errors of requests about windows of other programs, which may vanish between two
// requests, noted here instead of going to the process's handler, which in a plug-in host
// may be Xlib's default one that ends the process. For a few requests over the
// framework's X connection, with its lock held, on the message thread.
class NotedXErrors
{
public:
    explicit NotedXErrors (::Display* connection) : display (connection)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        x11->xSync (display, False); // earlier requests' errors are not ours
        count() = 0;
        previousHandler = x11->xSetErrorHandler (note);
    }

    ~NotedXErrors()
    {
        auto* x11 = juce::X11Symbols::getInstance();
        x11->xSync (display, False);
        x11->xSetErrorHandler (previousHandler);
    }

    NotedXErrors (const NotedXErrors&) = delete;
    NotedXErrors& operator= (const NotedXErrors&) = delete;

    // Whether any request made so far failed (waits for their answers).
    bool any() const
    {
        juce::X11Symbols::getInstance()->xSync (display, False);
        return count() > 0;
    }

private:
    static int& count()
    {
        static int errors = 0;
        return errors;
    }

    static int note (::Display*, XErrorEvent*)
    {
        ++count();
        return 0;
    }

    ::Display* display;
    XErrorHandler previousHandler = nullptr;
};

} // namespace lorvaneq
