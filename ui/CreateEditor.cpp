#include "Processor.h"

namespace lorvaneq
{

// The processor's editor is built here, with the user interface, so that the core's own
// files depend on nothing of it.
juce::AudioProcessorEditor* LorvaneqAudioProcessor::createEditor()
{
    // The framework's generic editor stands in until the own editor exists.
    return new juce::GenericAudioProcessorEditor (*this);
}

} // namespace lorvaneq
