#include "DataFolder.h"

#include <mutex>

namespace lorvaneq
{

namespace
{
    std::mutex overrideLock;
    juce::String overrideFolder;

    juce::String applicationDataFolder()
    {
        {
            const std::lock_guard<std::mutex> reading (overrideLock);
            if (overrideFolder.isNotEmpty())
                return overrideFolder;
        }
        return userApplicationDataFolder();
    }
}

void setApplicationDataFolderOverride (const juce::String& folder)
{
    const std::lock_guard<std::mutex> writing (overrideLock);
    overrideFolder = folder;
}

juce::String resolveDataFolder()
{
    const auto base = applicationDataFolder();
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
