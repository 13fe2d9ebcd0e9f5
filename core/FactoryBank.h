#pragma once

// The factory bank: the sixteen named programs and 112 fresh ones that every deliverable
// carries. This table is the one list of named programs; the build turns it into the
// embedded bank image "LorvaneQ_DefaultBank.QZRBank".

#include "ParameterDefinitions.h"
#include "ProgramRecord.h"

namespace lorvaneq
{

struct FactoryProgram
{
    const char* name;
    std::int32_t values[numParameters];  // integer values in parameter table order
};

inline constexpr int numFactoryPrograms = 16;
extern const FactoryProgram factoryPrograms[numFactoryPrograms];

// Fills a bank with the factory bank: the named programs in records 0..15, fresh programs
// in 16..127, every record with the factory version word. (A bank is 837 KiB: callers keep
// it on the heap, not on a thread's stack.)
void makeFactoryBank (ProgramBank& bank);

} // namespace lorvaneq
