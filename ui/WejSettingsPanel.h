#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class LorvaneqAudioProcessor;

// The global settings panel, shown over the editor by the main menu's "Global Settings".
// The editor owns it; its Close button calls onClose. Message thread only.
class WejSettingsPanel : public juce::Component
{
public:
    // The processor outlives the panel.
    explicit WejSettingsPanel (LorvaneqAudioProcessor& processorToEdit) : processor (&processorToEdit) {}

    // Called by the Close button; set by the owner.
    std::function<void()> onClose;
    // Fades the panel in and out (the owner's 150 ms fades).
    juce::ComponentAnimator animator;

private:
    LorvaneqAudioProcessor* processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WejSettingsPanel)
};
