#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// A vertical level meter of coloured segments on a decibel scale (-60 to 0 dB unless
// changed), filling upwards: segment 0 at the bottom. The lit part ends in one segment
// drawn at the opacity of the fraction that reaches into it. The owner feeds it with
// setLevel (the editor every 50 ms). Message thread only.
class vuMeter : public juce::Component
{
public:
    vuMeter();
    ~vuMeter() override;

    // Rebuilds the segments from the bottom up: green, yellow, then red. The constructor
    // gives 7, 2 and 1.
    void setSegmentCounts (int greenCount, int yellowCount, int redCount);

    // Shows a linear amplitude and repaints the whole meter.
    void setLevel (float amplitude);

    void paint (juce::Graphics& g) override;

    // The shown fraction of the meter, 0..1.
    float getLevel() const noexcept { return level; }
    const juce::Array<juce::Colour>& getSegmentColours() const noexcept { return segmentColours; }

    // Shows the limited amplitude directly instead of on the decibel scale.
    bool linear = false;
    // Draws segment 0 at the top and fills downwards.
    bool topDown = false;
    // The decibel values at the ends of the scale.
    float minDb = -60.0f;
    float maxDb = 0.0f;
    // Fills the meter behind the segments and outlines each segment; brightened, it is the
    // meter's border.
    juce::Colour background { 0xff000000 };

private:
    juce::Array<juce::Colour> segmentColours;
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (vuMeter)
};

} // namespace lorvaneq
