// Host state: the current program's name and index and the twenty integer parameter values,
// as an XML document ("QZRPRESET") in the framework's binary XML framing.

#include "Processor.h"
#include "XmlFiles.h"

#include <climits>
#include <optional>

namespace lorvaneq
{

namespace
{
    constexpr juce::uint32 xmlStateMagic = 0x21324356;   // "VC2!": the framework's XML framing
    constexpr juce::uint32 largestStateText = 1u << 20;  // ours are about 2 KiB

    // The XML text of a framed block: magic, a 32-bit length n and n bytes of UTF-8 (then a
    // zero byte, not needed here). Empty when the block is too short, has another magic,
    // gives a length of 0 or more than the block holds, or the text is not UTF-8.
    juce::String unframeXmlText (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8)
            return {};

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != xmlStateMagic)
            return {};

        const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);

        if (length == 0 || length > (juce::uint32) (sizeInBytes - 8) || length > largestStateText)
            return {};

        if (! juce::CharPointer_UTF8::isValidString (bytes + 8, (int) length))
            return {};

        return juce::String::fromUTF8 (bytes + 8, (int) length);
    }

    // An attribute holding a plain decimal integer within the int range; nothing when the
    // attribute is missing or holds anything else.
    std::optional<int> readIntAttribute (const juce::XmlElement& element, const char* attributeName)
    {
        if (! element.hasAttribute (attributeName))
            return {};

        const auto text = element.getStringAttribute (attributeName).trim();
        const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

        if (digits.isEmpty() || digits.length() > 10 || ! digits.containsOnly ("0123456789"))
            return {};

        const auto value = text.getLargeIntValue();

        if (value < INT_MIN || value > INT_MAX)
            return {};

        return (int) value;
    }
}

//==============================================================================
void LorvaneqAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root ("QZRPRESET");

    // The name of the program in force (not the bank's), and the live values: edits made
    // since the program was loaded are part of the state.
    auto* program = root.createNewChildElement ("PROGRAM");
    program->setAttribute ("NAME", getCurrentProgramRecordName());
    program->setAttribute ("NUMBER", currentProgram.load());

    for (auto* parameter : parameters)
    {
        const float value = parameter->getValue();
        auto* element = root.createNewChildElement ("PARAM");
        element->setAttribute ("ID", parameter->getId());
        element->setAttribute ("ValueFloat", (double) value);
        element->setAttribute ("ValueMidi", toIntegerValue (parameter->getMaxValue(), value));
        element->addTextElement (parameter->getName (std::numeric_limits<int>::max()));
    }

    copyXmlToBinary (root, destData);
}

void LorvaneqAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Stamped first, whatever the block holds: a program selection that follows at once
    // must not overwrite what was restored.
    lastStateRestoreMs = restoreGuardClock();

    const auto root = parseXmlText (unframeXmlText (data, sizeInBytes));

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("QZRPRESET"))
        return;

    // Each field that is missing or malformed is ignored and keeps what the processor has;
    // when an element appears more than once, the last one counts.
    std::optional<juce::String> name;
    std::optional<int> number;
    std::optional<int> values[numParameters];

    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("PROGRAM"))
        {
            if (child->hasAttribute ("NAME"))
                name = child->getStringAttribute ("NAME");

            if (const auto n = readIntAttribute (*child, "NUMBER"); n && *n >= 0 && *n < ProgramBank::numPrograms)
                number = n;
        }
        else if (child->getTagName().equalsIgnoreCase ("PARAM"))
        {
            const int index = findParameterIndex (child->getStringAttribute ("ID"));

            if (const auto value = readIntAttribute (*child, "ValueMidi"); index >= 0 && value)
                values[index] = juce::jlimit (0, (int) parameterDefinitions[index].maxValue, *value);
        }
    }

    ProgramRecord restored;
    {
        const juce::SpinLock::ScopedLockType lock (programLock);
        restored = currentProgramRecord;
    }

    if (name.has_value())
        writeText (restored.name, name->toStdString());

    for (int i = 0; i < numParameters; ++i)
        if (values[i].has_value())
            setValueById (restored, i, *values[i]);

    if (number.has_value())
        currentProgram = *number;

    applyProgramRecord (restored);

    // The values of a program selected just before, not yet told, would undo the restore
    // in the host's copy of the parameters.
    programChangeNotice.dropParameterValues();
}

} // namespace lorvaneq
