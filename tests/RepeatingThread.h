#pragma once

// A thread for tests that play a host's other threads: it runs one step over and over
// (an audio block, say) from construction until stopAndJoin or destruction, and counts
// the rounds, so a test can let it run a few more before it stops it.

#include <atomic>
#include <functional>
#include <thread>

class RepeatingThread
{
public:
    explicit RepeatingThread (std::function<void()> stepToRepeat)
        : step (std::move (stepToRepeat)),
          thread ([this]
          {
              while (! stop.load())
              {
                  step();
                  ++rounds;
              }
          })
    {
    }

    ~RepeatingThread() { stopAndJoin(); }

    void stopAndJoin()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    // Returns once the thread has run count more rounds.
    void waitForRounds (int count) const
    {
        const int target = rounds.load() + count;
        while (rounds.load() < target)
            std::this_thread::yield();
    }

    int roundsRun() const { return rounds.load(); }

private:
    std::function<void()> step;
    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };
    std::thread thread;   // last: it starts once the members above exist
};
