#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <string>

namespace lorvaneq
{

// Bounds for one GET, so that a dead, stalled or dripping server cannot hold
// the calling thread (a worker, or the message thread) for more than a few seconds.
struct HttpGetLimits
{
    int connectTimeoutMs = 3000;     // name look-up, TCP and TLS handshake
    int totalTimeoutMs = 5000;       // the whole request, redirections included
    int maxRedirections = 5;
    std::size_t maxBodyBytes = 4096; // a longer body makes the request fail
};

struct HttpReply
{
    bool completed = false; // the whole body arrived within the limits
    int statusCode = 0;     // HTTP status of the last response; 0 when none arrived
    std::string body;       // the body as received (complete only when `completed`)
};

// Performs a GET of `address` on the calling thread, following redirections and
// checking certificates. Returns when the reply is complete, a limit is reached,
// or `cancelled` (polled every few milliseconds, may be set from any thread)
// becomes true.
HttpReply httpGet (const juce::String& address,
                   const HttpGetLimits& limits = {},
                   const std::atomic<bool>* cancelled = nullptr);

} // namespace lorvaneq
