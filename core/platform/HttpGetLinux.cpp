#include "HttpGet.h"

#include "LibraryPin.h"

#include <curl/curl.h>

#include <memory>

// The framework's own web stream cannot keep these bounds: its time-out only
// covers the connection and a 100 bytes-per-second floor (a server that drips
// header lines faster than that holds it for ever), it connects before the
// caller can reach it to cancel, and a cancelled stream still sits in select()
// for up to a second. So the request is driven here, on libcurl's multi
// interface (the library the framework uses on this platform), in short polls.

namespace lorvaneq
{

namespace
{
    // How long one wait for network activity lasts before the cancel flag is
    // looked at again: the longest a cancelled request keeps its caller.
    constexpr int pollSliceMs = 20;

    struct Transfer
    {
        std::string* body = nullptr;
        std::size_t maxBodyBytes = 0;
    };

    // Runs inside curl_multi_perform on the requesting thread. Refusing the
    // bytes (returning less than was given) ends the transfer with an error.
    size_t appendWithinLimit (char* data, size_t size, size_t count, void* userData)
    {
        auto& transfer = *static_cast<Transfer*> (userData);
        const auto bytes = size * count;

        if (transfer.body->size() + bytes > transfer.maxBodyBytes)
            return 0;

        transfer.body->append (data, bytes); // within the capacity reserved up front
        return bytes;
    }

    struct EasyDeleter  { void operator() (CURL* h) const noexcept  { curl_easy_cleanup (h); } };
    struct MultiDeleter { void operator() (CURLM* h) const noexcept { curl_multi_cleanup (h); } };
}

HttpReply httpGet (const juce::String& address, const HttpGetLimits& limits, const std::atomic<bool>* cancelled)
{
    HttpReply reply;
    reply.body.reserve (limits.maxBodyBytes);
    Transfer transfer { &reply.body, limits.maxBodyBytes };

    std::unique_ptr<CURLM, MultiDeleter> multi (curl_multi_init());
    std::unique_ptr<CURL, EasyDeleter> easy (curl_easy_init());

    if (multi == nullptr || easy == nullptr)
        return reply;

    auto* handle = easy.get();
    const bool configured =
           curl_easy_setopt (handle, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK
        && curl_easy_setopt (handle, CURLOPT_HTTPGET, 1L) == CURLE_OK
        && curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK // no SIGALRM in a host process
        && curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK
        && curl_easy_setopt (handle, CURLOPT_MAXREDIRS, (long) limits.maxRedirections) == CURLE_OK
        && curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT_MS, (long) limits.connectTimeoutMs) == CURLE_OK
        && curl_easy_setopt (handle, CURLOPT_TIMEOUT_MS, (long) limits.totalTimeoutMs) == CURLE_OK
        && curl_easy_setopt (handle, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) limits.maxBodyBytes) == CURLE_OK
        && curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, appendWithinLimit) == CURLE_OK
        && curl_easy_setopt (handle, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;

    if (! configured)
        return reply;

   #if LIBCURL_VERSION_NUM >= 0x075700
    // Cleaning up must not wait for a name look-up still blocked in libcurl's
    // resolver thread (seconds, with a dead name server): that thread finishes on
    // its own, so libcurl must stay mapped even if the host unloads the plug-in.
    static const bool libcurlPinned = keepLibraryLoaded (reinterpret_cast<const void*> (&curl_easy_init));

    if (libcurlPinned)
        curl_easy_setopt (handle, CURLOPT_QUICK_EXIT, 1L);
   #endif

    if (curl_multi_add_handle (multi.get(), handle) != CURLM_OK)
        return reply;

    int running = 1;

    while (running > 0)
    {
        if (cancelled != nullptr && cancelled->load (std::memory_order_acquire))
            break;

        if (curl_multi_perform (multi.get(), &running) != CURLM_OK)
            break;

        if (running > 0 && curl_multi_poll (multi.get(), nullptr, 0, pollSliceMs, nullptr) != CURLM_OK)
            break;
    }

    if (running == 0)
    {
        int queued = 0;

        while (auto* message = curl_multi_info_read (multi.get(), &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == handle)
                reply.completed = message->data.result == CURLE_OK;

        long status = 0;

        if (curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
            reply.statusCode = (int) status;
    }

    curl_multi_remove_handle (multi.get(), handle);
    return reply;
}

} // namespace lorvaneq
