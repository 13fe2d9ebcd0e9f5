#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for network tests. It listens on an
// ephemeral port, answers at most `maxRequests` connections (each on a thread of
// its own) and stops by itself when destroyed; every stalled or dripping reply
// ends when the client goes away, when release() is called, or after a minute.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lorvaneq::testing
{

class LoopbackHttpServer
{
public:
    struct Reply
    {
        enum class Kind { complete, stall, dripHeaders, endlessBody };

        Kind kind = Kind::complete;
        int status = 200;
        std::string body;
        std::string extraHeaders; // whole lines, each ending in "\r\n"
        std::string bodyOnRelease; // what a stalled reply sends once release() is called

        static Reply text (int status, std::string body) { return { Kind::complete, status, std::move (body), {}, {} }; }
        static Reply redirect (const std::string& location)
        {
            return { Kind::complete, 302, {}, "Location: " + location + "\r\n", {} };
        }
        // Reads the request and then says nothing until released.
        static Reply stall (std::string bodyOnRelease = {}) { return { Kind::stall, 200, {}, {}, std::move (bodyOnRelease) }; }
        // Sends a status line, then a 100-byte header line every 200 ms, for ever:
        // always faster than a bytes-per-second floor, never finished.
        static Reply dripHeaders() { return { Kind::dripHeaders, 200, {}, {}, {} }; }
        // Status 200 with no length, then white space as fast as the client takes it.
        static Reply endlessBody() { return { Kind::endlessBody, 200, {}, {}, {} }; }
    };

    // Answers the n-th connection with replies[n], the last one repeated.
    explicit LoopbackHttpServer (std::vector<Reply> repliesInOrder, int maxConnections = 8)
        : replies (std::move (repliesInOrder)), maxRequests (maxConnections)
    {
        listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof (address);

        if (listener < 0
            || ::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
            || ::listen (listener, 16) != 0
            || ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length) != 0)
            return;

        port = ntohs (address.sin_port);
        acceptor = std::thread ([this] { acceptConnections(); });
    }

    explicit LoopbackHttpServer (Reply reply, int maxConnections = 8)
        : LoopbackHttpServer (std::vector<Reply> { std::move (reply) }, maxConnections) {}

    ~LoopbackHttpServer()
    {
        stopping = true;
        release();

        if (acceptor.joinable())
            acceptor.join();

        for (auto& t : connections)
            t.join();

        if (listener >= 0)
            ::close (listener);
    }

    LoopbackHttpServer (const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator= (const LoopbackHttpServer&) = delete;

    bool isListening() const { return port != 0; }

    // "http://127.0.0.1:<port>": the base address to point the client at.
    std::string baseAddress() const { return "http://127.0.0.1:" + std::to_string (port); }

    // Lets every stalled reply send its bodyOnRelease and finish.
    void release()
    {
        const std::lock_guard<std::mutex> l (lock);
        released = true;
        changed.notify_all();
    }

    int requestCount() const
    {
        const std::lock_guard<std::mutex> l (lock);
        return (int) requestTargets.size();
    }

    // The request targets ("/path?query") received so far, in arrival order.
    std::vector<std::string> targets() const
    {
        const std::lock_guard<std::mutex> l (lock);
        return requestTargets;
    }

    // Waits until `count` requests have been read; false when the wait timed out.
    bool waitForRequests (int count, std::chrono::milliseconds timeout = std::chrono::seconds (30))
    {
        std::unique_lock<std::mutex> l (lock);
        return changed.wait_for (l, timeout, [&] { return (int) requestTargets.size() >= count; });
    }

    // Connections whose handling has ended (reply sent, client gone or server stopping).
    int finishedConnections() const { return finished.load(); }

private:
    static constexpr auto longestReply = std::chrono::seconds (60);

    void acceptConnections()
    {
        for (int accepted = 0; accepted < maxRequests && ! stopping;)
        {
            pollfd waiting { listener, POLLIN, 0 };

            if (::poll (&waiting, 1, 20) <= 0)
                continue;

            const int client = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);

            if (client < 0)
                continue;

            const auto& reply = replies[(size_t) std::min (accepted, (int) replies.size() - 1)];
            ++accepted;
            connections.emplace_back ([this, client, reply] { serve (client, reply); });
        }
    }

    void serve (int client, Reply reply)
    {
        const auto target = readRequestTarget (client);

        if (! target.empty())
        {
            {
                const std::lock_guard<std::mutex> l (lock);
                requestTargets.push_back (target);
                changed.notify_all();
            }

            answer (client, reply);
        }

        ::close (client);
        ++finished;
    }

    // Reads up to the blank line that ends the request head; returns the target
    // of the request line, or empty when the client sent no complete head.
    std::string readRequestTarget (int client)
    {
        std::string head;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);

        while (head.find ("\r\n\r\n") == std::string::npos)
        {
            if (stopping || head.size() > 16384 || std::chrono::steady_clock::now() > deadline)
                return {};

            if (! waitReadable (client, 20))
                continue;

            char buffer[1024];
            const auto got = ::recv (client, buffer, sizeof (buffer), 0);

            if (got <= 0)
                return {};

            head.append (buffer, (size_t) got);
        }

        const auto firstSpace = head.find (' ');
        const auto secondSpace = head.find (' ', firstSpace + 1);
        return firstSpace == std::string::npos || secondSpace == std::string::npos
                   ? std::string()
                   : head.substr (firstSpace + 1, secondSpace - firstSpace - 1);
    }

    void answer (int client, const Reply& reply)
    {
        using Kind = Reply::Kind;
        const auto statusLine = "HTTP/1.1 " + std::to_string (reply.status) + " Whatever\r\n";

        switch (reply.kind)
        {
            case Kind::complete:
                sendAll (client, statusLine + reply.extraHeaders
                                     + "Content-Length: " + std::to_string (reply.body.size())
                                     + "\r\nConnection: close\r\n\r\n" + reply.body);
                return;

            case Kind::stall:
                if (holdUntilReleased (client) && ! stopping)
                    sendAll (client, statusLine + "Content-Length: " + std::to_string (reply.bodyOnRelease.size())
                                         + "\r\nConnection: close\r\n\r\n" + reply.bodyOnRelease);
                return;

            case Kind::dripHeaders:
            {
                if (! sendAll (client, statusLine))
                    return;

                const std::string line = "X-Padding: " + std::string (87, 'x') + "\r\n";
                const auto end = std::chrono::steady_clock::now() + longestReply;

                while (! stopping && std::chrono::steady_clock::now() < end && ! clientHasGone (client, 200))
                    if (! sendAll (client, line))
                        return;
                return;
            }

            case Kind::endlessBody:
            {
                if (! sendAll (client, statusLine + "Connection: close\r\n\r\n"))
                    return;

                const std::string chunk (16384, ' ');

                // At most 64 MB, in case a client reads without end.
                for (int i = 0; i < 4096 && ! stopping; ++i)
                    if (! sendAll (client, chunk))
                        return;
                return;
            }
        }
    }

    // True when released; false when the client went away or the time ran out.
    bool holdUntilReleased (int client)
    {
        const auto end = std::chrono::steady_clock::now() + longestReply;

        while (std::chrono::steady_clock::now() < end)
        {
            {
                std::unique_lock<std::mutex> l (lock);

                if (changed.wait_for (l, std::chrono::milliseconds (20), [this] { return released; }))
                    return true;
            }

            if (clientHasGone (client, 0))
                return false;
        }

        return false;
    }

    static bool waitReadable (int socket, int timeoutMs)
    {
        pollfd waiting { socket, POLLIN, 0 };
        return ::poll (&waiting, 1, timeoutMs) > 0;
    }

    // Waits up to timeoutMs; true when the peer has closed or reset the connection.
    static bool clientHasGone (int socket, int timeoutMs)
    {
        pollfd waiting { socket, POLLIN, 0 };

        if (::poll (&waiting, 1, timeoutMs) <= 0)
            return false;

        if ((waiting.revents & (POLLERR | POLLHUP)) != 0)
            return true;

        char byte;
        return ::recv (socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }

    // Sends everything unless the client goes away, the server stops or a
    // minute passes; a client that stops reading cannot block the server.
    bool sendAll (int socket, const std::string& data)
    {
        const auto end = std::chrono::steady_clock::now() + longestReply;

        for (size_t sent = 0; sent < data.size();)
        {
            if (stopping || std::chrono::steady_clock::now() > end)
                return false;

            pollfd waiting { socket, POLLOUT, 0 };

            if (::poll (&waiting, 1, 20) <= 0)
                continue;

            const auto n = ::send (socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);

            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;

            if (n <= 0)
                return false;

            sent += (size_t) n;
        }

        return true;
    }

    const std::vector<Reply> replies;
    const int maxRequests;
    int listener = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stopping { false };
    std::atomic<int> finished { 0 };

    mutable std::mutex lock;
    std::condition_variable changed;
    bool released = false;
    std::vector<std::string> requestTargets;

    std::thread acceptor;
    std::vector<std::thread> connections; // touched by the acceptor thread, then joined after it
};

} // namespace lorvaneq::testing
