#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lorvaneq
{

// An image strip with its frame geometry, as the image-strip controls hold it: frames
// stacked from top to bottom, each the image's full width and 1/frameCount of its height.
struct Filmstrip
{
    // Takes a new strip of numFrames frames (1 or more) and releases the old one. A null
    // image leaves no frames and the frame size as it was.
    void setImage (juce::Image newImage, int numFrames);

    bool hasFrames() const noexcept { return image.isValid() && frameCount > 0; }

    // Draws one frame into the destination, scaled to fit it.
    void drawFrame (juce::Graphics& g, int frame, juce::Rectangle<int> destination) const;

    juce::Image image;
    int frameCount = 0;
    // Frames side by side instead of stacked: set until the first image arrives, which
    // clears it, and nothing draws without an image, so every strip drawn is stacked.
    bool horizontalStrip = true;
    int frameWidth = 0;
    int frameHeight = 0;
};

} // namespace lorvaneq
