#pragma once

#include <juce_core/juce_core.h>

namespace lorvaneq
{

// The per-user data folder that holds Lorvane-Q's files ("Settings.xml", "MidiMap.xml",
// the bank file, "tmp.bin"). Every deliverable and every instance builds the same
// folder for the same user. Only userApplicationDataFolder() differs between
// platforms; it has one implementation file per platform in this folder.

// The user's application-data folder as a full path without a trailing separator,
// or an empty string when the platform cannot name one (on Linux: HOME unset, empty
// or not an absolute path).
juce::String userApplicationDataFolder();

// userApplicationDataFolder() + "/PalisanderAcoustic/Lorvane-Q/", ending in the
// separator, or an empty string when there is no application-data folder. The folder
// is not created here: each writer creates its file, and with it the folders.
juce::String resolveDataFolder();

// dataFolder + fileName, or an empty string when dataFolder is empty. Readers and
// writers of the data files do nothing with an empty path, so without a data folder
// nothing is read and nothing is written (never at the filesystem root).
juce::String dataFilePath (const juce::String& dataFolder, const juce::String& fileName);

// The file at a full path; File() for an empty or relative path, which names no file, so
// that nothing is ever read or written relative to the working folder.
juce::File fileAtFullPath (const juce::String& path);

} // namespace lorvaneq
