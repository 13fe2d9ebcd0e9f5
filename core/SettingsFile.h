#pragma once

#include "SettingDefinitions.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace lorvaneq
{

// "Settings.xml": root "QZRSETTINGS" with one "SETTING" element per row of
// settingDefinitions, in table order, each with the attributes "ID" (the row's key) and
// "Value" (a decimal integer) and the row's label as its text.

using SettingValues = std::array<std::int32_t, numSettings>;

// A value read for row index, limited to the row's range in the way that keeps the
// meaning its reader gives it (see SettingIndex): the switches read "above 0" are
// clamped; "Receive MIDI Program", read "not 0", gives its maximum for every value but 0.
std::int32_t limitedToRow (int index, int value) noexcept;

// Every row's default value.
SettingValues defaultSettingValues() noexcept;

// The values a settings file gives. Each row starts at its default; every "SETTING"
// element (tag in any letter case) whose "ID" equals a row's key exactly sets that row
// to its "Value" (0 when missing or not a number), limited by limitedToRow; a key
// named twice ends with the later value. A missing, unreadable or malformed file, or
// one whose root is not "QZRSETTINGS" (any letter case), gives the defaults.
SettingValues readSettingsFile (const juce::String& path);

// Writes the values as a settings file (see writeXmlFile); not reported.
void writeSettingsFile (const juce::String& path, const SettingValues& values);

} // namespace lorvaneq
