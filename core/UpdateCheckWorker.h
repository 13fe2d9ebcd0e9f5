#pragma once

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

namespace lorvaneq
{

// The thread of one automatic update check, owned by its processor. The check
// polls `cancelled` and gives up within milliseconds when it is set; stop() sets
// it and waits for the thread to end. So the owner is never destroyed while the
// check can still write into it (or still runs code of the plug-in module, which
// a host may unload right after), and its destruction waits only briefly.
class UpdateCheckWorker
{
public:
    UpdateCheckWorker() = default;
    ~UpdateCheckWorker() { stop(); }

    UpdateCheckWorker (const UpdateCheckWorker&) = delete;
    UpdateCheckWorker& operator= (const UpdateCheckWorker&) = delete;

    // Runs `check` once on a new thread. Returns false, and runs nothing, when
    // no thread could be started (a host short of threads): the check is skipped.
    template <typename Check>
    bool start (Check&& check)
    {
        if (thread.joinable())
            return false;

        try
        {
            thread = std::thread (std::forward<Check> (check));
            return true;
        }
        catch (const std::system_error&)
        {
            return false;
        }
    }

    // Tells a running check to give up and waits for its thread to end.
    void stop() noexcept
    {
        cancelled.store (true, std::memory_order_release);

        if (thread.joinable())
            thread.join();
    }

    // Set by stop(); a check running on any thread gives up when it sees it.
    std::atomic<bool> cancelled { false };

private:
    std::thread thread;
};

} // namespace lorvaneq
