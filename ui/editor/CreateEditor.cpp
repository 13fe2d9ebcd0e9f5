#include "Editor.h"

namespace lorvaneq
{

// The processor's editor is built here, with the user interface, so that the core's own
// files depend on nothing of it.
juce::AudioProcessorEditor* LorvaneqAudioProcessor::createEditor()
{
    return new LorvaneqAudioProcessorEditor (*this);
}

} // namespace lorvaneq
