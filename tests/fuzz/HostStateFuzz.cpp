// setStateInformation with any bytes, as a host hands back a saved state: framed or not,
// truncated, corrupted or hostile. A block that is not a state of this plug-in (the
// framework's framing rules and the root element decide) must leave the instance's state
// exactly as it was.

#include "FuzzSupport.h"
#include "XmlFiles.h"

using namespace lorvaneq::fuzz;

namespace
{
    // Whether the framework's XML framing rules and the root element would take the
    // block as a state: longer than 8 bytes, the magic, a length above 0, and the text
    // (that length, or what the block holds) a document whose root is "QZRPRESET". The
    // text must be UTF-8 first: the framework's own unframing hands any bytes to its
    // parser, which reads past the end of a string that ends inside a multi-byte
    // character.
    bool frameworkWouldAccept (const std::uint8_t* data, int size)
    {
        if (size <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
            return false;

        const int length = (int) juce::ByteOrder::littleEndianInt (data + 4);
        const int available = juce::jmin (length, size - 8);
        if (length <= 0 || ! juce::CharPointer_UTF8::isValidString ((const char*) data + 8, available))
            return false;

        // Texts the parser would loop on or recurse too deep for are not handed to it.
        if (! xmlSafeToParse (juce::String::fromUTF8 ((const char*) data + 8, available)))
            return false;

        const auto document = juce::AudioProcessor::getXmlFromBinary (data, size);
        return document != nullptr && document->hasTagName ("QZRPRESET");
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    const auto before = stateOf (p);
    p.setStateInformation (data, (int) size);

    if (! frameworkWouldAccept (data, (int) size))
        require (sameBytes (stateOf (p), before), "a refused state leaves the state as it was");

    exerciseReaders (p);
    return 0;
}
