/*
 * Builds and reads the fixed-size program record: it checks the record's magic, copies UTF-8 into
 * zero-padded char fields without cutting a character, reads fields back up to their first zero
 * byte, and repairs bytes that are not valid UTF-8. writeHeader and makeInitRecord fill a fresh
 * record's magic, version, names and default entries, while setValueById changes one parameter's
 * value in a record that already exists.
 */
#include "ProgramRecord.h"

#include "ParameterDefinitions.h"

#include <algorithm>
#include <cstring>

namespace lorvaneq
{

bool hasMagic (const ProgramRecord& record) noexcept
{
    return std::memcmp (record.magic, programMagic, sizeof (programMagic)) == 0;
}

// The copy keeps at least one zero byte and zeroes the rest of the field, so no earlier text is
// left behind. For example, "abcdeé" (7 bytes) into a 7-byte field gives a length of 6, but byte 6
// is the second byte of é, so 5 bytes are kept.
void writeText (char* field, std::size_t fieldSize, std::string_view utf8)
{
    auto length = std::min (utf8.size(), fieldSize - 1);

    // Step back over continuation bytes so no character is cut in half.
    if (length < utf8.size())
        while (length > 0 && (static_cast<unsigned char> (utf8[length]) & 0xc0) == 0x80)
            --length;

    std::memcpy (field, utf8.data(), length);
    std::memset (field + length, 0, fieldSize - length);
}

// A field with no zero byte is read to its full size.
std::string_view readText (const char* field, std::size_t fieldSize) noexcept
{
    const auto* end = static_cast<const char*> (std::memchr (field, 0, fieldSize));
    return { field, end != nullptr ? static_cast<std::size_t> (end - field) : fieldSize };
}

// Each bad byte becomes one U+FFFD and decoding resumes at the next byte: E2 82 41 gives U+FFFD,
// U+FFFD, "A".
std::string toValidUtf8 (std::string_view bytes)
{
    static constexpr const char* replacement = "\xef\xbf\xbd";
    std::string result;
    result.reserve (bytes.size());

    for (std::size_t i = 0; i < bytes.size();)
    {
        const auto lead = static_cast<unsigned char> (bytes[i]);
        std::size_t length = 0;
        std::uint32_t lowest = 0;
        std::uint32_t code = 0;

        // Leads 0x80 to 0xC1 and above 0xF4 get length 0, so they are replaced.
        if (lead < 0x80)       { length = 1; code = lead; }
        else if (lead >= 0xc2 && lead < 0xe0) { length = 2; code = lead & 0x1fu; lowest = 0x80; }
        else if (lead >= 0xe0 && lead < 0xf0) { length = 3; code = lead & 0x0fu; lowest = 0x800; }
        else if (lead >= 0xf0 && lead < 0xf5) { length = 4; code = lead & 0x07u; lowest = 0x10000; }

        // A sequence running past the end of the input is not well formed.
        bool wellFormed = length > 0 && i + length <= bytes.size();

        for (std::size_t k = 1; wellFormed && k < length; ++k)
        {
            const auto next = static_cast<unsigned char> (bytes[i + k]);
            wellFormed = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3fu);
        }

        // Overlong forms, UTF-16 surrogates and code points beyond U+10FFFF are not text.
        wellFormed = wellFormed && code >= lowest && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);

        if (wellFormed)
        {
            result.append (bytes.data() + i, length);
            i += length;
        }
        else
        {
            result.append (replacement);
            ++i;
        }
    }

    return result;
}

std::string nameOf (const ProgramRecord& record)
{
    return toValidUtf8 (readText (record.name));
}

bool entryHasId (const ProgramEntry& entry, std::string_view id) noexcept
{
    return ! id.empty() && readText (entry.id) == id;
}

int parameterIndexOf (const ProgramEntry& entry) noexcept
{
    return parameterIndexOf (readText (entry.id));
}

// Every entry already holding the parameter's id gets the value, and its normalisedValue is left
// unchanged. Only when no entry holds that id is the first entry whose id names no known parameter
// reused. If no such entry exists, nothing is written.
void setValueById (ProgramRecord& record, int parameterIndex, std::int32_t value) noexcept
{
    const auto& row = parameterDefinitions[parameterIndex];
    bool written = false;

    for (auto& entry : record.entries)
    {
        if (entryHasId (entry, row.id))
        {
            entry.value = value;
            written = true;
        }
    }

    if (written)
        return;

    for (auto& entry : record.entries)
    {
        if (parameterIndexOf (entry) < 0)
        {
            entry = {};
            writeText (entry.id, row.id);
            entry.value = value;
            // For example, a value of 64 with a maxValue of 127 stores about 0.504.
            entry.normalisedValue = static_cast<float> (value) / static_cast<float> (row.maxValue);
            return;
        }
    }
}

void writeHeader (ProgramRecord& record, std::int32_t version, std::string_view utf8Name)
{
    std::memcpy (record.magic, programMagic, sizeof (programMagic));
    record.version = version;
    writeText (record.name, utf8Name);
    writeText (record.secondName, utf8Name);
    writeText (record.category, programCategory);
}

ProgramRecord makeInitRecord (int number, std::int32_t version)
{
    ProgramRecord record;
    writeHeader (record, version, "Init Program " + std::to_string (number));

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = parameterDefinitions[i];
        auto& entry = record.entries[i];
        writeText (entry.id, row.id);
        entry.value = row.defaultValue;
        // Divided by parameterSteps for every row, Routing included: that is what fresh
        // programs have always held.
        entry.normalisedValue = static_cast<float> (row.defaultValue) / static_cast<float> (parameterSteps);
    }

    return record;
}

// Entries past the first numParameters are cleared, and the reserved bytes are zeroed.
void clearUnusedFields (ProgramRecord& record) noexcept
{
    std::fill (std::begin (record.entries) + numParameters, std::end (record.entries), ProgramEntry {});
    std::fill (std::begin (record.reserved), std::end (record.reserved), std::uint8_t { 0 });
}

} // namespace lorvaneq
