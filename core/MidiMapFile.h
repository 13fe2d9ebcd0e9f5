#pragma once

#include "MidiMap.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace lorvaneq
{

// A MIDI map file ("MidiMap.xml" in the data folder, or one the user picks): root
// "QZRMIDIMAP" with one "PARAM" element per parameter, in table order, each with the
// attributes "ID" (the parameter's id), "CC", "Channel", "Min" and "Max" (decimal
// integers) and the parameter's name as its text.

using MidiMapEntries = std::array<MidiMapEntry, numParameters>;

// The entries a file names, by parameter index (nothing for parameters it does not
// name), or nothing at all when the file is not a MIDI map: missing, unreadable or
// malformed, or with a root other than "QZRMIDIMAP" (any letter case). Every "PARAM"
// element (any letter case) whose "ID" equals a parameter id exactly gives that
// parameter all four fields: each attribute read as an integer (0 when missing or not a
// number) and limited to its field's range. A parameter named twice ends with the later
// element.
std::optional<std::array<std::optional<MidiMapEntry>, numParameters>> readMidiMapFile (const juce::String& path);

// Writes the whole map as a MIDI map file (see writeXmlFile); true when it was written.
bool writeMidiMapFile (const juce::String& path, const MidiMapEntries& entries);

} // namespace lorvaneq
