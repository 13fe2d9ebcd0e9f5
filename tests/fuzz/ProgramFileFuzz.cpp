// A program file with any content, read the way "Import Program" reads one: the input is
// written to a file and importProgramFile reads it. A refused file leaves the program in
// force and the state as they were; an accepted one is applied, and whatever its name
// and entries hold is read without harm.

#include "FuzzSupport.h"

#include <cstring>

using namespace lorvaneq::fuzz;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();
    const auto stateBefore = stateOf (p);
    const auto path = writeInputFile (data, size, "Chosen.QZRProgram");

    if (p.importProgramFile (path))
    {
        require (size == sizeof (ProgramRecord), "only a whole record is taken");
        const auto current = p.getCurrentProgramRecord();
        require (std::memcmp (&current, data, sizeof (ProgramRecord)) == 0,
                 "the program in force is the file's record");
    }
    else
    {
        require (sameBytes (stateOf (p), stateBefore), "a refused program file leaves the state as it was");
    }

    exerciseReaders (p);
    return 0;
}
