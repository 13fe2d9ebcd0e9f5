#include "HttpGet.h"

#include "LibraryPin.h"

#include "WindowsApi.h"
#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

// The request on the system's own HTTP stack, WinHTTP, with the same bounds as on
// Linux: WinHTTP runs in its asynchronous mode, so the requesting thread only waits,
// in short slices, for one operation at a time, and can look at the cancel flag and
// the overall deadline between slices. Redirections are followed here rather than by
// WinHTTP, to count them exactly; like WinHTTP's own policy, a redirection never leads
// from HTTPS to plain HTTP. Certificates are checked as WinHTTP always does unless told
// otherwise, which this never does.

namespace lorvaneq
{

namespace
{
    using Clock = std::chrono::steady_clock;

    // How long one wait for WinHTTP lasts before the cancel flag is looked at again:
    // the longest a cancelled request keeps its caller.
    constexpr int pollSliceMs = 20;

    // A closed request handle reports its end through the status callback, at once
    // unless an operation of it is still blocked inside WinHTTP. The requesting thread
    // waits this long for that report; after that, the last of the two to let go of the
    // request's state frees it.
    constexpr DWORD closeWaitMs = 100;

    // Redirection targets longer than this are refused.
    constexpr DWORD maxLocationCharacters = 8192;

    struct HandleCloser
    {
        void operator() (HINTERNET handle) const noexcept { WinHttpCloseHandle (handle); }
    };

    using Handle = std::unique_ptr<void, HandleCloser>;

    // What WinHTTP's status callback shares with the requesting thread for one request
    // handle. The callback writes the fields of a completion and then sets `completed`;
    // the requesting thread reads them after the wait on `completed` returns. The
    // requesting thread and the handle's last callback (closing) each hold a reference;
    // whichever lets go last deletes it.
    struct RequestState
    {
        RequestState()
            : completed (CreateEventW (nullptr, FALSE, FALSE, nullptr)),
              closed (CreateEventW (nullptr, TRUE, FALSE, nullptr)) {}

        ~RequestState()
        {
            if (completed != nullptr) CloseHandle (completed);
            if (closed != nullptr)    CloseHandle (closed);
        }

        RequestState (const RequestState&) = delete;
        RequestState& operator= (const RequestState&) = delete;

        bool isValid() const { return completed != nullptr && closed != nullptr; }

        static void release (RequestState* state) noexcept
        {
            if (state->references.fetch_sub (1, std::memory_order_acq_rel) == 1)
                delete state;
        }

        std::atomic<int> references { 2 };

        HANDLE completed;
        HANDLE closed;
        DWORD status = 0;   // WINHTTP_CALLBACK_STATUS_* of the last completion
        DWORD bytes = 0;    // bytes available or read
        DWORD error = 0;    // non-zero when the operation failed
        char buffer[4096];  // WinHttpReadData writes here after the call has returned
    };

    void CALLBACK onRequestStatus (HINTERNET, DWORD_PTR context, DWORD status, LPVOID information, DWORD informationLength)
    {
        auto* state = reinterpret_cast<RequestState*> (context);

        if (state == nullptr)
            return;

        switch (status)
        {
            case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
            case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
                state->bytes = 0;
                state->error = 0;
                break;

            case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
                state->bytes = information != nullptr ? *static_cast<const DWORD*> (information) : 0;
                state->error = 0;
                break;

            case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
                state->bytes = informationLength;
                state->error = 0;
                break;

            case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
            {
                const auto* result = static_cast<const WINHTTP_ASYNC_RESULT*> (information);
                state->bytes = 0;
                state->error = result != nullptr && result->dwError != 0 ? result->dwError : ERROR_WINHTTP_INTERNAL_ERROR;
                break;
            }

            case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
                // The handle's last notification.
                SetEvent (state->closed);
                RequestState::release (state);
                return;

            default:
                return;
        }

        state->status = status;
        SetEvent (state->completed);
    }

    // An address split into what WinHTTP asks for.
    struct Target
    {
        bool secure = false;
        std::wstring host;
        INTERNET_PORT port = 0;
        std::wstring pathAndQuery;

        std::wstring origin() const
        {
            return (secure ? L"https://" : L"http://") + host + L":" + std::to_wstring (port);
        }
    };

    bool crackAddress (const std::wstring& address, Target& target)
    {
        URL_COMPONENTS parts {};
        parts.dwStructSize = sizeof (parts);
        parts.dwSchemeLength = (DWORD) -1;
        parts.dwHostNameLength = (DWORD) -1;
        parts.dwUrlPathLength = (DWORD) -1;
        parts.dwExtraInfoLength = (DWORD) -1;

        if (! WinHttpCrackUrl (address.c_str(), (DWORD) address.size(), 0, &parts))
            return false;

        if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
            return false;

        if (parts.lpszHostName == nullptr || parts.dwHostNameLength == 0)
            return false;

        target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
        target.host.assign (parts.lpszHostName, parts.dwHostNameLength);
        target.port = parts.nPort;
        target.pathAndQuery.clear();

        if (parts.lpszUrlPath != nullptr)
            target.pathAndQuery.assign (parts.lpszUrlPath, parts.dwUrlPathLength);

        if (parts.lpszExtraInfo != nullptr)
        {
            // The query goes to the server; a fragment does not.
            std::wstring extra (parts.lpszExtraInfo, parts.dwExtraInfoLength);
            target.pathAndQuery += extra.substr (0, extra.find (L'#'));
        }

        if (target.pathAndQuery.empty() || target.pathAndQuery[0] != L'/')
            target.pathAndQuery.insert (0, L"/");

        return true;
    }

    bool startsWithNoCase (const std::wstring& text, const wchar_t* prefix)
    {
        const auto length = wcslen (prefix);
        return text.size() >= length && _wcsnicmp (text.c_str(), prefix, length) == 0;
    }

    // The address a redirection's Location names, taken relative to `from`.
    std::wstring resolveLocation (const Target& from, const std::wstring& location)
    {
        if (startsWithNoCase (location, L"http://") || startsWithNoCase (location, L"https://"))
            return location;

        if (location.rfind (L"//", 0) == 0)
            return (from.secure ? L"https:" : L"http:") + location;

        if (location.rfind (L"/", 0) == 0)
            return from.origin() + location;

        // A relative path: beside the last segment of the current path.
        const auto path = from.pathAndQuery.substr (0, from.pathAndQuery.find (L'?'));
        return from.origin() + path.substr (0, path.rfind (L'/') + 1) + location;
    }

    // One request handle with its callback state. Closing it (in the destructor) waits
    // until WinHTTP has made its last call into the callback for it.
    class Request
    {
    public:
        Request (HINTERNET connection, const Target& target, Clock::time_point deadlineToUse,
                 const std::atomic<bool>* cancelledFlag)
            : state (new RequestState()), deadline (deadlineToUse), cancelled (cancelledFlag)
        {
            if (! state->isValid())
                return;

            handle = WinHttpOpenRequest (connection, L"GET", target.pathAndQuery.c_str(), nullptr,
                                         WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                         target.secure ? WINHTTP_FLAG_SECURE : 0);

            if (handle == nullptr)
                return;

            auto context = reinterpret_cast<DWORD_PTR> (state);
            DWORD noRedirections = WINHTTP_DISABLE_REDIRECTS;

            if (! WinHttpSetOption (handle, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof (context))
                || ! WinHttpSetOption (handle, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirections, sizeof (noRedirections)))
                return;

            calledBack = WinHttpSetStatusCallback (handle, onRequestStatus,
                                                   WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                                                   0) != WINHTTP_INVALID_STATUS_CALLBACK;
        }

        ~Request()
        {
            if (handle != nullptr)
                WinHttpCloseHandle (handle);

            if (! calledBack)
                RequestState::release (state); // no closing notification will come
            else if (WaitForSingleObject (state->closed, closeWaitMs) != WAIT_OBJECT_0)
                // An operation still blocked inside WinHTTP will end with a call into
                // this module after the request has returned: the module must stay.
                keepLibraryLoaded (reinterpret_cast<const void*> (&onRequestStatus));

            RequestState::release (state);
        }

        Request (const Request&) = delete;
        Request& operator= (const Request&) = delete;

        // Sends the request and waits for the response head.
        bool sendAndReceiveHead()
        {
            return calledBack
                && WinHttpSendRequest (handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                                       reinterpret_cast<DWORD_PTR> (state))
                && await (WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE)
                && WinHttpReceiveResponse (handle, nullptr)
                && await (WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE);
        }

        int statusCode() const
        {
            DWORD code = 0, size = sizeof (code);
            return WinHttpQueryHeaders (handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                        WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX)
                       ? (int) code : 0;
        }

        // The Location header; empty when there is none or it is unreasonably long.
        std::wstring location() const
        {
            DWORD size = 0;
            WinHttpQueryHeaders (handle, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                                 WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);

            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0 || size / sizeof (wchar_t) > maxLocationCharacters)
                return {};

            std::wstring text (size / sizeof (wchar_t) + 1, L'\0');

            if (! WinHttpQueryHeaders (handle, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                                       &text[0], &size, WINHTTP_NO_HEADER_INDEX))
                return {};

            text.resize (size / sizeof (wchar_t));
            return text;
        }

        // Reads the whole body into `body`; false when it ends early, fails or grows
        // beyond maxBytes.
        bool readBody (std::string& body, std::size_t maxBytes)
        {
            for (;;)
            {
                if (! WinHttpQueryDataAvailable (handle, nullptr)
                    || ! await (WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE))
                    return false;

                if (state->bytes == 0)
                    return true;

                if (body.size() + state->bytes > maxBytes)
                    return false;

                const auto toRead = std::min<DWORD> (state->bytes, (DWORD) sizeof (state->buffer));

                if (! WinHttpReadData (handle, state->buffer, toRead, nullptr)
                    || ! await (WINHTTP_CALLBACK_STATUS_READ_COMPLETE))
                    return false;

                if (state->bytes == 0)
                    return true;

                body.append (state->buffer, state->bytes);
            }
        }

    private:
        // Waits for the operation in flight to end with `expected`. False when it
        // failed, or when the caller cancelled or the deadline passed first (the
        // operation then ends when the handle is closed).
        bool await (DWORD expected)
        {
            for (;;)
            {
                if (cancelled != nullptr && cancelled->load (std::memory_order_acquire))
                    return false;

                const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();

                if (left <= 0)
                    return false;

                const auto waited = WaitForSingleObject (state->completed, (DWORD) std::min<long long> (left, pollSliceMs));

                if (waited == WAIT_OBJECT_0)
                    return state->error == 0 && state->status == expected;

                if (waited != WAIT_TIMEOUT)
                    return false;
            }
        }

        RequestState* state;
        HINTERNET handle = nullptr;
        bool calledBack = false; // the status callback is installed: the handle is usable
        const Clock::time_point deadline;
        const std::atomic<bool>* const cancelled;
    };

    bool isRedirection (int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }
}

HttpReply httpGet (const juce::String& address, const HttpGetLimits& limits, const std::atomic<bool>* cancelled)
{
    HttpReply reply;
    reply.body.reserve (limits.maxBodyBytes);
    const auto deadline = Clock::now() + std::chrono::milliseconds (limits.totalTimeoutMs);

    Handle session (WinHttpOpen (L"Lorvane-Q", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC));

    if (session == nullptr
        || ! WinHttpSetTimeouts (session.get(), limits.connectTimeoutMs, limits.connectTimeoutMs,
                                 limits.totalTimeoutMs, limits.totalTimeoutMs))
        return reply;

    std::wstring url = address.toWideCharPointer();
    bool wasSecure = false;

    for (int redirections = 0;; ++redirections)
    {
        Target target;

        if (! crackAddress (url, target) || (wasSecure && ! target.secure))
            return reply;

        wasSecure = target.secure;

        Handle connection (WinHttpConnect (session.get(), target.host.c_str(), target.port, 0));

        if (connection == nullptr)
            return reply;

        Request request (connection.get(), target, deadline, cancelled);

        if (! request.sendAndReceiveHead())
            return reply;

        reply.statusCode = request.statusCode();

        if (isRedirection (reply.statusCode))
        {
            const auto location = request.location();

            if (! location.empty())
            {
                if (redirections >= limits.maxRedirections)
                    return reply;

                url = resolveLocation (target, location);
                continue;
            }
        }

        reply.completed = request.readBody (reply.body, limits.maxBodyBytes);
        return reply;
    }
}

} // namespace lorvaneq
