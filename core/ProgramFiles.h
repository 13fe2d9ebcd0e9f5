#pragma once

// Reading and writing program (".QZRProgram") and bank (".QZRBank") files.
// Message thread or constructing thread only: these do file input and output.

#include "ProgramRecord.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace lorvaneq
{

// The bank in a file of exactly 857,088 bytes whose record 0 has the magic; nothing
// when the file is missing, of another size, changes size while read, or lacks the
// magic. The other records are not examined.
std::unique_ptr<ProgramBank> readBank (const juce::File& file);

// The record in a file of exactly 6,696 bytes that starts with the magic.
std::optional<ProgramRecord> readProgram (const juce::File& file);

// Replace a file's content: the bytes go to a hidden temporary file beside the target,
// which takes the target's place only once every byte is written, so a failed write
// leaves the old file as it was. Missing parent folders are made. True on success.
bool replaceFileContent (const juce::File& target, const void* data, std::size_t size);

bool writeBank (const juce::File& target, const ProgramBank& bank);
bool writeProgram (const juce::File& target, const ProgramRecord& record);

// Renames a file to "<name>.bad", or "<name>.bad(2)" and so on when that exists, so an
// earlier one is never overwritten. Returns the new file, or File() when the rename failed.
juce::File moveAside (const juce::File& file);

} // namespace lorvaneq
