#pragma once

// The stored program and the bank of 128 programs, laid out byte for byte as in
// ".QZRProgram" and ".QZRBank" files, so a record or a bank is read and written as one
// block. Plain C++17: the factory-bank tool and the tests use it without the framework.

#include "ParameterIndex.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
 #error "Program records are little-endian on disk and are copied as raw bytes."
#endif

namespace lorvaneq
{

static_assert (std::numeric_limits<float>::is_iec559, "program records store IEEE 754 floats");

// One parameter value of a program: matched to a parameter by its id, never by position.
struct ProgramEntry
{
    char id[16] {};                  // parameter id, zero-terminated ASCII; all zero = empty entry
    std::int32_t value = 0;          // integer value, 0 to the parameter's maximum
    float normalisedValue = 0.0f;    // the normalised value the entry was written from; never read
};

// One program, 6,696 bytes.
struct ProgramRecord
{
    char magic[4] {};                // "RZQM"
    std::int32_t version = 0;        // 0x00010002 from our writers, 0x00010000 in the factory bank
    char name[128] {};               // UTF-8, zero-terminated, zero-filled
    char secondName[128] {};         // same text as name when a whole record is made; never read
    char category[32] {};            // "Fx|Reverb|Stereo"
    ProgramEntry entries[256] {};    // the parameters in entries 0..19, the rest zero
    std::uint8_t reserved[256] {};   // zero in every file we write
};

// The 128 programs back to back with no header: the bank in memory, the bank file and the
// factory bank share this image.
struct ProgramBank
{
    static constexpr int numPrograms = 128;
    ProgramRecord records[numPrograms] {};
};

static_assert (sizeof (ProgramEntry) == 24 && offsetof (ProgramEntry, value) == 16
               && offsetof (ProgramEntry, normalisedValue) == 20);
static_assert (sizeof (ProgramRecord) == 6696);
static_assert (offsetof (ProgramRecord, version) == 4 && offsetof (ProgramRecord, name) == 8
               && offsetof (ProgramRecord, secondName) == 136 && offsetof (ProgramRecord, category) == 264
               && offsetof (ProgramRecord, entries) == 296 && offsetof (ProgramRecord, reserved) == 6440);
static_assert (sizeof (ProgramBank) == 857088);
static_assert (std::is_trivially_copyable_v<ProgramRecord> && std::is_trivially_copyable_v<ProgramBank>);

inline constexpr char programMagic[4] = { 'R', 'Z', 'Q', 'M' };   // "MQZR" as a little-endian int32
inline constexpr std::int32_t currentProgramVersion = 0x00010002;
inline constexpr std::int32_t factoryProgramVersion = 0x00010000;
inline constexpr const char* programCategory = "Fx|Reverb|Stereo";

// True when the record starts with the four magic bytes.
bool hasMagic (const ProgramRecord& record) noexcept;

// Writes text into a fixed field: at most size - 1 bytes, cut on a UTF-8 character
// boundary, then zeros to the end of the field, so no byte of an older text survives.
void writeText (char* field, std::size_t fieldSize, std::string_view utf8);

template <std::size_t size>
void writeText (char (&field)[size], std::string_view utf8) { writeText (field, size, utf8); }

// The field's text up to its first zero byte, never beyond the field.
std::string_view readText (const char* field, std::size_t fieldSize) noexcept;

template <std::size_t size>
std::string_view readText (const char (&field)[size]) noexcept { return readText (field, size); }

// The text with every byte that is not part of a well-formed UTF-8 character replaced
// by U+FFFD, so names from foreign files are safe to show.
std::string toValidUtf8 (std::string_view bytes);

// A record's name as valid UTF-8.
std::string nameOf (const ProgramRecord& record);

// True when the entry's id is exactly the given id (case-sensitive).
bool entryHasId (const ProgramEntry& entry, std::string_view id) noexcept;

// The index of the parameter an entry names, or -1 when it names none (empty or
// foreign id). Allocates nothing.
int parameterIndexOf (const ProgramEntry& entry) noexcept;

// Writes a parameter's integer value into every entry that names the parameter; a
// record with no such entry gets one in its first entry that names no parameter.
void setValueById (ProgramRecord& record, int parameterIndex, std::int32_t value) noexcept;

// Sets magic, version, both names and the category of a record; other bytes are kept.
void writeHeader (ProgramRecord& record, std::int32_t version, std::string_view utf8Name);

// A fresh program for slot number: "Init Program <number>", every parameter at its
// default, normalised value default / 127 for every row (Routing included).
ProgramRecord makeInitRecord (int number, std::int32_t version = currentProgramVersion);

// Zeroes the entries after the first numParameters (20..255) and the reserved bytes, as every bank we write has them.
void clearUnusedFields (ProgramRecord& record) noexcept;

} // namespace lorvaneq
