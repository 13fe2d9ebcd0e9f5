#include "MakerServer.h"

#include <mutex>

#ifndef LORVANEQ_MAKER_SERVER
 #error "LORVANEQ_MAKER_SERVER must be defined by the build (the maker's server address)"
#endif

namespace lorvaneq
{

namespace
{
    // The override is written by tests on their own thread while a processor's
    // update worker may be reading it, so both sides hold this lock.
    std::mutex overrideLock;
    juce::String overrideAddress;
}

juce::String makerServerAddress()
{
    const std::lock_guard<std::mutex> reading (overrideLock);
    return overrideAddress.isNotEmpty() ? overrideAddress : juce::String (LORVANEQ_MAKER_SERVER);
}

juce::String makerServerUrl (const juce::String& pathAndQuery)
{
    return makerServerAddress() + pathAndQuery;
}

void setMakerServerAddressOverride (const juce::String& baseAddress)
{
    const std::lock_guard<std::mutex> writing (overrideLock);
    overrideAddress = baseAddress;
}

} // namespace lorvaneq
