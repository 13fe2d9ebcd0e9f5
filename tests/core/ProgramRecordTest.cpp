/*
 * Checks the helpers for the fixed-size program record: construction to all-zero bytes, writing
 * and reading text fields, repairing invalid UTF-8, building init records from
 * parameterDefinitions, matching entry ids, clearing unused fields, and writing values by id. The
 * tests compare records as raw bytes, with memcmp or allZero. They therefore rely on every byte
 * outside the written fields staying zero. They also assume the name field holds 128 bytes, writes
 * keep at most 127 of them, and secondName follows name directly.
 */
#include "ParameterDefinitions.h"
#include "ProgramRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

using namespace lorvaneq;

// True for a size of zero, since the loop then never runs; otherwise each byte is checked in order
// and the first non-zero byte ends the scan.
static bool allZero (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

TEST (ProgramRecord, ConstructsToZeroBytes)
{
    ProgramRecord record;
    // Filling the storage with a non-zero pattern before the placement new makes the test fail
    // unless the constructor itself zeroes every byte, padding included; on storage that was zero
    // already the check could pass by chance.
    std::memset (static_cast<void*> (&record), 0xa5, sizeof (record));
    new (&record) ProgramRecord();
    EXPECT_TRUE (allZero (&record, sizeof (record)));
    // An all-zero record must not count as carrying the magic.
    EXPECT_FALSE (hasMagic (record));
}

struct TruncationCase
{
    std::string text;
    std::size_t expectedLength;
};

TEST (ProgramRecord, NamesAreCutOnACharacterBoundaryAndZeroFilled)
{
    const std::string euro = "\xe2\x82\xac";          // 3 bytes
    const std::string emoji = "\xf0\x9f\x8e\xb8";     // 4 bytes
    // Writes keep at most 127 bytes and drop a multi-byte character whole if it would cross that
    // limit. For example, 126 'a' plus a 2-byte character needs 128 bytes, so only the 126 'a'
    // stay. With 125 'a' the character ends at byte 127 and fits. With 124 'a' and a 4-byte
    // character only the 124 'a' stay.
    const TruncationCase cases[] = {
        { "Plate", 5 },
        { std::string (127, 'a'), 127 },
        { std::string (128, 'a'), 127 },
        { std::string (300, 'a'), 127 },
        { std::string (126, 'a') + "\xc3\xa9", 126 },      // a 2-byte character across the limit
        { std::string (125, 'a') + "\xc3\xa9", 127 },      // ends exactly at the limit
        { std::string (125, 'a') + euro, 125 },
        { std::string (124, 'a') + euro + "b", 127 },
        { std::string (124, 'a') + emoji, 124 },
        { std::string (123, 'a') + emoji + "b", 127 },
    };

    for (const auto& c : cases)
    {
        ProgramRecord record;
        // The 'x' fill shows any stale byte left after the new text, and the 'y' fill in the next
        // field shows any write past the end of name.
        std::memset (record.name, 'x', sizeof (record.name));
        std::memset (record.secondName, 'y', sizeof (record.secondName));
        writeText (record.name, c.text);

        const auto name = readText (record.name);
        EXPECT_EQ (name.size(), c.expectedLength) << c.text;
        EXPECT_EQ (name, std::string_view (c.text).substr (0, c.expectedLength));
        // Every byte from the end of the kept text to the end of the field must be zero, not just
        // a single terminator.
        EXPECT_TRUE (allZero (record.name + c.expectedLength, sizeof (record.name) - c.expectedLength))
            << "stale bytes after the name of " << c.text.size() << " bytes";
        EXPECT_EQ (record.secondName[0], 'y') << "the name spilled into the next field";
        // If toValidUtf8 hands the text back unchanged, the cut left only whole characters.
        EXPECT_EQ (toValidUtf8 (name), name) << "cut inside a character";
    }
}

TEST (ProgramRecord, TextIsReadUpToTheZeroAndNeverBeyondTheField)
{
    ProgramRecord record;
    std::memset (record.name, 'n', sizeof (record.name));    // no terminator at all
    std::memset (record.secondName, 's', sizeof (record.secondName));
    // With no zero byte, readText stops at the end of the field, so all 128 'n' bytes come back
    // and none of the 's' bytes that follow.
    EXPECT_EQ (readText (record.name), std::string (128, 'n'));

    writeText (record.category, "Fx|Reverb|Stereo");
    EXPECT_EQ (readText (record.category), "Fx|Reverb|Stereo");
}

TEST (ProgramRecord, InvalidUtf8IsReplacedCharacterByCharacter)
{
    const std::string replacement = "\xef\xbf\xbd";
    // Each byte that cannot start or continue a valid sequence becomes one replacement sequence.
    // So a 3-byte sequence cut after two bytes gives two replacements. An overlong form, a
    // surrogate or a code point past the top of the range gives one replacement per byte, not one
    // for the whole sequence.
    const std::pair<std::string, std::string> cases[] = {
        { "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8" },
        { "Caf\xe9", "Caf" + replacement },                               // Latin-1
        { "a\x80" "b", "a" + replacement + "b" },                         // lone continuation byte
        { "ab\xe2\x82", "ab" + replacement + replacement },               // cut-off sequence
        { "\xc0\xaf", replacement + replacement },                         // overlong '/'
        { "\xed\xa0\x80", replacement + replacement + replacement },       // surrogate
        { "\xf4\x90\x80\x80", replacement + replacement + replacement + replacement }, // beyond U+10FFFF
    };

    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ (toValidUtf8 (bytes), expected);
}

TEST (ProgramRecord, InitRecordForSlotFive)
{
    const auto record = makeInitRecord (5);

    EXPECT_TRUE (hasMagic (record));
    EXPECT_EQ (std::memcmp (record.magic, "RZQM", 4), 0);
    EXPECT_EQ (record.version, 0x00010002);
    EXPECT_EQ (readText (record.name), "Init Program 5");
    EXPECT_EQ (readText (record.secondName), "Init Program 5");
    EXPECT_EQ (readText (record.category), "Fx|Reverb|Stereo");

    // Entry i of an init record holds table parameter i, in table order, with that parameter's
    // default value.
    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_EQ (readText (record.entries[i].id), parameterDefinitions[i].id);
        EXPECT_EQ (record.entries[i].value, parameterDefinitions[i].defaultValue);
    }

    // Entry 19 is the last of the table's parameters; the float comparison is exact, so the stored
    // normalised value must equal 1.0f / 127.0f bit for bit.
    const auto& routing = record.entries[19];
    EXPECT_TRUE (entryHasId (routing, "Routing"));
    EXPECT_EQ (routing.value, 1);
    EXPECT_EQ (routing.normalisedValue, 1.0f / 127.0f);

    // The record has 256 entries, and every entry after the table's parameters must be all zero,
    // as must the reserved tail.
    EXPECT_TRUE (allZero (record.entries + numParameters, sizeof (ProgramEntry) * (256 - numParameters)));
    EXPECT_TRUE (allZero (record.reserved, sizeof (record.reserved)));
    // The slot number is written in plain decimal with no padding, up to the last slot, 127.
    EXPECT_EQ (readText (makeInitRecord (127).name), "Init Program 127");
}

TEST (ProgramRecord, EntryIdsMatchExactly)
{
    ProgramEntry entry;
    // A default-constructed entry has an all-zero id, and an empty query must still not match it.
    EXPECT_FALSE (entryHasId (entry, "")) << "an empty entry names nothing";

    writeText (entry.id, "Routing");
    EXPECT_TRUE (entryHasId (entry, "Routing"));
    // Matching is exact: case counts, and neither a prefix nor a longer id matches.
    EXPECT_FALSE (entryHasId (entry, "routing"));
    EXPECT_FALSE (entryHasId (entry, "Routin"));
    EXPECT_FALSE (entryHasId (entry, "Routing2"));
}

TEST (ProgramRecord, ClearingUnusedFieldsKeepsTheTwentyParameters)
{
    // Bytes are added beyond the table's entries and in the reserved tail, so clearUnusedFields
    // has something to remove.
    auto record = makeInitRecord (77);
    writeText (record.entries[20].id, "Spr_LoP");
    record.entries[255].value = 9;
    record.reserved[0] = 1;
    const auto first20 = makeInitRecord (77);

    clearUnusedFields (record);

    // After clearing, the record must equal a fresh init record for the same slot in every byte,
    // so the twenty table entries are left exactly as they were.
    EXPECT_EQ (std::memcmp (&record, &first20, sizeof (record)), 0);
}

TEST (ProgramRecord, ValuesAreWrittenByIdNotByPosition)
{
    // Entries in reverse table order, as a foreign program file may hold them.
    ProgramRecord reversed;
    for (int i = 0; i < numParameters; ++i)
    {
        // Table parameter i goes to entry 19 - i with value i, so entry 19 holds table parameter 0
        // with value 0, and entry 0 holds table parameter 19 with value 19.
        writeText (reversed.entries[19 - i].id, parameterDefinitions[i].id);
        reversed.entries[19 - i].value = i;
    }

    // The second argument is a table index; the entry to write is found by its id, not by its
    // position.
    setValueById (reversed, 0, 99);
    EXPECT_EQ (reversed.entries[19].value, 99) << "Spr_LoP lives in entry 19 here";
    EXPECT_EQ (reversed.entries[0].value, 19) << "entry 0 (Routing) is untouched";
    EXPECT_EQ (parameterIndexOf (reversed.entries[19]), 0);

    // A record without the parameter gets it in its first free entry; entries with
    // foreign ids count as free, named ones are kept.
    ProgramRecord foreign;
    writeText (foreign.entries[0].id, "Dig_LSh");
    writeText (foreign.entries[1].id, "Unknown");
    foreign.entries[1].value = 5;
    // Entry 0 carries a table id and is kept as it is. Entry 1 carries a foreign id, so it counts
    // as free: its id is replaced and its old value 5 is overwritten.
    setValueById (foreign, 19, 2);
    EXPECT_TRUE (entryHasId (foreign.entries[0], "Dig_LSh"));
    EXPECT_TRUE (entryHasId (foreign.entries[1], "Routing"));
    EXPECT_EQ (foreign.entries[1].value, 2);
    EXPECT_EQ (foreign.entries[1].normalisedValue, 1.0f);
    EXPECT_EQ (parameterIndexOf (foreign.entries[2]), -1);

    // Every entry that names the parameter is written, so the later one cannot win with a stale value.
    ProgramRecord twice;
    writeText (twice.entries[3].id, "Dry_Inp");
    writeText (twice.entries[40].id, "Dry_Inp");
    // Both entries carrying the id are written, not just the first one found.
    setValueById (twice, 18, 7);
    EXPECT_EQ (twice.entries[3].value, 7);
    EXPECT_EQ (twice.entries[40].value, 7);
}
