#include "DataFolder.h"

#include <cstdlib>

namespace lorvaneq
{

juce::String userApplicationDataFolder()
{
    // JUCE resolves "~" through HOME, and falls back to the password database when HOME
    // is missing; a process without a usable HOME gets no data folder rather than one
    // guessed for it.
    const char* home = std::getenv ("HOME");
    if (home == nullptr || home[0] != '/')
        return {};

    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getFullPathName();
    return juce::File::isAbsolutePath (folder) ? folder : juce::String();
}

} // namespace lorvaneq
