/*
 * Builds the per-user data folder path and its file paths, giving an empty string or File() when
 * no absolute base exists, so callers then touch nothing.
 */
#include "DataFolder.h"

namespace lorvaneq
{

juce::String resolveDataFolder()
{
    const auto base = userApplicationDataFolder();
    if (base.isEmpty())
        return {};

    return base + "/" + "PalisanderAcoustic" + "/" + "Lorvane-Q" + "/";
}

juce::String dataFilePath (const juce::String& dataFolder, const juce::String& fileName)
{
    return dataFolder.isEmpty() ? juce::String() : dataFolder + fileName;
}

juce::File fileAtFullPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

} // namespace lorvaneq
