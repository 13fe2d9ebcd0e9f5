// A bank file with any content, read the way "Import Bank" and the constructor read one:
// the input is written to a file and loadBankFile reads it. A refused file leaves the
// bank, the program in force and the state as they were; an accepted one becomes the
// bank, and every name and value in it, however odd, is read without harm.

#include "FuzzSupport.h"

#include <cstring>
#include <memory>

using namespace lorvaneq::fuzz;

namespace
{
    // The bank the processor was built with: every input starts from it, so a finding
    // replays alone.
    const ProgramBank& startingBank()
    {
        static const auto bank = []
        {
            auto copy = std::make_unique<ProgramBank>();
            auto& p = processor();
            *copy = ProcessorTestAccess::bank (p);
            return copy;
        }();
        return *bank;
    }

    bool bankEquals (LorvaneqAudioProcessor& p, const ProgramBank& other)
    {
        return std::memcmp (&ProcessorTestAccess::bank (p), &other, sizeof (ProgramBank)) == 0;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();
    const auto& initial = startingBank();
    ProcessorTestAccess::bank (p) = initial;

    const auto stateBefore = stateOf (p);
    const auto path = writeInputFile (data, size, "Chosen.QZRBank");

    if (p.loadBankFile (path))
    {
        require (size == sizeof (ProgramBank), "only a whole bank is taken");
        require (bankEquals (p, *reinterpret_cast<const ProgramBank*> (data)), "the bank is the file's image");
    }
    else
    {
        require (bankEquals (p, initial), "a refused bank file leaves the bank as it was");
        require (sameBytes (stateOf (p), stateBefore), "a refused bank file leaves the state as it was");
    }

    exerciseReaders (p);
    return 0;
}
