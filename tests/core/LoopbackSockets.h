#pragma once

// The few socket calls the loopback test server needs, on POSIX sockets and on Winsock
// (the Windows build of the tests, run under Wine). Accepted sockets are non-blocking.

#ifdef _WIN32
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <winsock2.h>
 #include <ws2tcpip.h>
#else
 #include <arpa/inet.h>
 #include <netinet/in.h>
 #include <poll.h>
 #include <sys/socket.h>
 #include <unistd.h>
 #include <cerrno>
#endif

namespace lorvaneq::testing::sockets
{

#ifdef _WIN32
using Handle = SOCKET;
inline const Handle invalid = INVALID_SOCKET;

// Winsock must be started before the first socket call of a process; it counts starts.
struct Library
{
    Library()  { WSADATA data; started = WSAStartup (MAKEWORD (2, 2), &data) == 0; }
    ~Library() { if (started) WSACleanup(); }
    bool started = false;
};

inline Handle openStream()             { return ::socket (AF_INET, SOCK_STREAM, IPPROTO_TCP); }
inline void close (Handle s)           { ::closesocket (s); }
inline int poll (pollfd* f, int ms)    { return ::WSAPoll (f, 1, ms); }
inline constexpr int noSignal = 0;

inline Handle accept (Handle listener)
{
    const Handle client = ::accept (listener, nullptr, nullptr);
    u_long nonBlocking = 1;
    if (client != invalid)
        ::ioctlsocket (client, FIONBIO, &nonBlocking);
    return client;
}

inline bool wouldBlock()
{
    const int error = ::WSAGetLastError();
    return error == WSAEWOULDBLOCK || error == WSAEINTR;
}

inline int receive (Handle s, char* buffer, int size, bool peek) { return ::recv (s, buffer, size, peek ? MSG_PEEK : 0); }
inline int send (Handle s, const char* data, int size)           { return ::send (s, data, size, 0); }
#else
using Handle = int;
inline const Handle invalid = -1;

struct Library { Library() {} }; // nothing to start

inline Handle openStream()             { return ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
inline void close (Handle s)           { ::close (s); }
inline int poll (pollfd* f, int ms)    { return ::poll (f, 1, ms); }

inline Handle accept (Handle listener) { return ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK); }
inline bool wouldBlock()               { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

inline int receive (Handle s, char* buffer, int size, bool peek)
{
    return (int) ::recv (s, buffer, (size_t) size, peek ? MSG_PEEK : 0);
}

// MSG_NOSIGNAL: a client that has gone away makes the send fail instead of raising SIGPIPE.
inline int send (Handle s, const char* data, int size) { return (int) ::send (s, data, (size_t) size, MSG_NOSIGNAL); }
#endif

// A TCP socket bound to an ephemeral port on 127.0.0.1 (listening when `listen`); `port`
// receives the port. Returns `invalid` on failure.
inline Handle bindLoopback (bool listen, unsigned short& port)
{
    const Handle s = openStream();
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof (address);

    if (s == invalid)
        return invalid;

    if (::bind (s, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || (listen && ::listen (s, 16) != 0)
        || ::getsockname (s, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        close (s);
        return invalid;
    }

    port = ntohs (address.sin_port);
    return s;
}

} // namespace lorvaneq::testing::sockets
