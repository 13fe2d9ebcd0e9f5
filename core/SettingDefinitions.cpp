/*
 * Defines the table of global settings, giving each row's key, label, range and default.
 */
#include "SettingDefinitions.h"

namespace lorvaneq
{

const SettingDefinition settingDefinitions[numSettings] = {
    { "glb_stt", "Show Tool Tips",       0, 1, 1 },
    { "glb_svu", "Show VU Meters",       0, 1, 1 },
    { "glb_rpc", "Receive MIDI Program", 0, 1, 0 },
};

} // namespace lorvaneq
