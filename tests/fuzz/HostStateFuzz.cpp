// setStateInformation with any bytes, as a host hands back a saved state: framed or not,
// truncated, corrupted or hostile. A block that is not a state of this plug-in (the
// framework's framing rules and the root element decide) must leave the instance's state
// exactly as it was.

#include "FuzzSupport.h"

using namespace lorvaneq::fuzz;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    const auto before = stateOf (p);
    p.setStateInformation (data, (int) size);

    const auto document = juce::AudioProcessor::getXmlFromBinary (data, (int) size);
    if (document == nullptr || ! document->hasTagName ("QZRPRESET"))
        require (sameBytes (stateOf (p), before), "a refused state leaves the state as it was");

    exerciseReaders (p);
    return 0;
}
