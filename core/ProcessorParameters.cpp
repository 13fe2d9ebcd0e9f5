// The twenty parameters: WejParameter, and the processor's side of a parameter change.

#include "Processor.h"

namespace lorvaneq
{

//==============================================================================
LorvaneqAudioProcessor::WejParameter::WejParameter (LorvaneqAudioProcessor& ownerToUse, const ParameterDefinition& row)
    : owner (ownerToUse),
      maxValue (row.maxValue),
      value ((float) row.defaultValue / (float) row.maxValue),
      defaultValue ((float) row.defaultValue / (float) row.maxValue),
      id (row.id),
      name (row.name)
{
}

// Returns the normalised 0..1 value, read atomically because the audio thread and the editor both
// use it.
float LorvaneqAudioProcessor::WejParameter::getValue() const
{
    return value.load();
}

void LorvaneqAudioProcessor::WejParameter::setValue (float v)
{
    // The value is stored first, so a reader prompted by the change sees the new value; the
    // processor then gets it as an integer step scaled by this parameter's maxValue.
    value.store (v);
    owner.handleParameterChange (getParameterIndex(), toIntegerValue (maxValue, v));
}

int LorvaneqAudioProcessor::WejParameter::getIntegerValue() const noexcept
{
    return toIntegerValue (maxValue, getValue());
}

float LorvaneqAudioProcessor::WejParameter::getDefaultValue() const                 { return defaultValue; }
juce::String LorvaneqAudioProcessor::WejParameter::getName (int) const              { return name; }
juce::String LorvaneqAudioProcessor::WejParameter::getLabel() const                 { return {}; }
bool LorvaneqAudioProcessor::WejParameter::isMetaParameter() const                  { return true; }

float LorvaneqAudioProcessor::WejParameter::getValueForText (const juce::String& text) const
{
    // The text is read as a plain number and returned unscaled: "0.25" gives 0.25.
    return (float) text.getDoubleValue();
}

juce::AudioProcessorParameter::Category LorvaneqAudioProcessor::WejParameter::getCategory() const
{
    return genericParameter;
}

//==============================================================================
void LorvaneqAudioProcessor::handleParameterChange (int index, int value)
{
    // Each index owns bit 1 << index of the pending mask, so index 3 sets bit 8; indexes outside
    // 0..numParameters-1 and values above parameterSteps are dropped before touching it.
    if (index < 0 || index >= numParameters || value < 0 || value > parameterSteps)
        return;

    // The engines belong to the audio thread: the value waits there for the next block.
    // It is published even while the engines are busy, so that a change made during a
    // rebuild or clear is not lost.
    pendingParameterValues[(size_t) index].store (value, std::memory_order_relaxed);
    // The release order makes the relaxed value store above visible to a reader that acquires the
    // mask and finds this bit.
    pendingParameterMask.fetch_or (1u << index, std::memory_order_release);

    // While the engines are busy the change is queued, but no control-change echo is sent.
    if (enginesBusy.load())
        return;

    // A message is pushed only when echoMessageFor yields one for this parameter's map entry.
    if (const auto echo = echoMessageFor (midiMap[(size_t) index].load(), value))
        outgoingMidi.push (index, *echo);
}

void LorvaneqAudioProcessor::sendAllParameterValues()
{
    // Every parameter's current step goes through the same path, so each is queued for the engines
    // again and echoed where mapped.
    for (int i = 0; i < numParameters; ++i)
        handleParameterChange (i, parameters[i]->getIntegerValue());
}

int LorvaneqAudioProcessor::findParameterIndex (const juce::String& parameterId) const
{
    return parameterIndexOf (parameterId.toRawUTF8());
}

LorvaneqAudioProcessor::WejParameter& LorvaneqAudioProcessor::getWejParameter (int index)
{
    // jassert checks only in debug builds; callers must pass a valid index.
    jassert (index >= 0 && index < numParameters);
    return *parameters[index];
}

const LorvaneqAudioProcessor::WejParameter& LorvaneqAudioProcessor::getWejParameter (int index) const
{
    jassert (index >= 0 && index < numParameters);
    return *parameters[index];
}

float LorvaneqAudioProcessor::getParameter (int index)
{
    if (index < 0 || index >= numParameters)
        return 0.0f;

    return parameters[index]->getValue();
}

void LorvaneqAudioProcessor::setParameter (int index, float newValue)
{
    if (index < 0 || index >= numParameters)
        return;

    // setValue does not notify the host, unlike setValueNotifyingHost.
    parameters[index]->setValue (newValue);
}

juce::String LorvaneqAudioProcessor::getParameterValueText (int index) const
{
    if (index < 0 || index >= numParameters)
        return {};

    // Zero-filled so the text is terminated even if getParameterText writes nothing.
    char text[128] = {};
    lorvaneq::ReverbEngine::getParameterText (index, parameters[index]->getValue(), text, (int) sizeof (text));
    return juce::String (juce::CharPointer_UTF8 (text));
}

} // namespace lorvaneq
