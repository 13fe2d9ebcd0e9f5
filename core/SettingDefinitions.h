#pragma once

#include <cstdint>

namespace lorvaneq
{

// The global settings of Lorvane-Q: switches that apply to the whole system rather than
// to a program. A setting's row is its index in the processor's globalSettings.
struct SettingDefinition
{
    char key[16];               // identifier in "Settings.xml" and the settings panel's component id
    char label[64];             // text shown beside the setting, and its element's text in the file
    std::int32_t minValue;      // smallest value
    std::int32_t maxValue;      // largest value
    std::int32_t defaultValue;  // value when the file gives none
};

constexpr int numSettings = 3;

extern const SettingDefinition settingDefinitions[numSettings];

// Rows of settingDefinitions.
enum SettingIndex
{
    showToolTipsSetting = 0,        // the editor's tool tips are enabled when above 0
    showVuMetersSetting = 1,        // the level meters are shown and fed when above 0
    receiveMidiProgramSetting = 2   // incoming program changes select programs when not 0
};

} // namespace lorvaneq
