#include "DataFolder.h"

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
