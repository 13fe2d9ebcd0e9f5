#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

namespace lorvaneq
{

// A text that one thread may replace while another reads it: every reader gets
// a whole text, the old or the new, never one half-replaced. Not for the audio
// thread (it locks).
class SharedText
{
public:
    juce::String get() const
    {
        const std::lock_guard<std::mutex> reading (lock);
        return text;
    }

    void set (const juce::String& newText)
    {
        const std::lock_guard<std::mutex> writing (lock);
        text = newText;
    }

private:
    mutable std::mutex lock;
    juce::String text;
};

} // namespace lorvaneq
