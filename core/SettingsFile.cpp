#include "SettingsFile.h"

#include "XmlFiles.h"

namespace lorvaneq
{

namespace
{
    const char* const rootTag = "QZRSETTINGS";
    const char* const settingTag = "SETTING";

    int settingIndexOf (const juce::String& key)
    {
        for (int i = 0; i < numSettings; ++i)
            if (key == settingDefinitions[i].key)
                return i;

        return -1;
    }
}

// A value from a file, limited to its row's range so that it keeps the meaning its
// reader gives it: the two switches read "above 0" and are clamped, while "Receive MIDI
// Program" reads "not 0", so any value but 0 (a hand-edited -1, say) stays on.
std::int32_t limitedToRow (int index, int value) noexcept
{
    const auto& row = settingDefinitions[index];

    if (index == receiveMidiProgramSetting)
        return value != 0 ? row.maxValue : row.minValue;

    return juce::jlimit (row.minValue, row.maxValue, value);
}

SettingValues defaultSettingValues() noexcept
{
    SettingValues values {};
    for (int i = 0; i < numSettings; ++i)
        values[(size_t) i] = settingDefinitions[i].defaultValue;
    return values;
}

SettingValues readSettingsFile (const juce::String& path)
{
    auto values = defaultSettingValues();

    const auto root = readXmlFile (path);
    if (root == nullptr || ! root->hasTagName (rootTag))
        return values;

    for (auto* setting : root->getChildWithTagNameIterator (settingTag))
    {
        const int index = settingIndexOf (setting->getStringAttribute ("ID"));
        if (index < 0)
            continue;

        values[(size_t) index] = limitedToRow (index, setting->getIntAttribute ("Value", 0));
    }

    return values;
}

void writeSettingsFile (const juce::String& path, const SettingValues& values)
{
    juce::XmlElement root (rootTag);

    for (int i = 0; i < numSettings; ++i)
    {
        auto* setting = root.createNewChildElement (settingTag);
        setting->setAttribute ("ID", settingDefinitions[i].key);
        setting->setAttribute ("Value", (int) values[(size_t) i]);
        setting->addTextElement (settingDefinitions[i].label);
    }

    writeXmlFile (root, path);
}

} // namespace lorvaneq
