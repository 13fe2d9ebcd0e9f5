// Writes the factory bank image from the factory program table.
// Usage: lorvaneq_make_factory_bank <output file>
// The build runs it to make "LorvaneQ_DefaultBank.QZRBank", which is then embedded as
// binary data; it can also be run by hand to look at the image.

#include "FactoryBank.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }

    auto bank = std::make_unique<lorvaneq::ProgramBank>();
    lorvaneq::makeFactoryBank (*bank);

    // Written beside the target and renamed into place, so an interrupted build never
    // leaves a short image that a later build would embed.
    const std::filesystem::path target (argv[1]);
    auto partial = target;
    partial += ".partial";

    {
        std::ofstream out (partial, std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (bank.get()), sizeof (lorvaneq::ProgramBank));

        if (! out.flush())
        {
            std::fprintf (stderr, "cannot write %s\n", partial.string().c_str());
            return 1;
        }
    }

    std::error_code error;
    std::filesystem::rename (partial, target, error);

    if (error)
    {
        std::fprintf (stderr, "cannot replace %s: %s\n", target.string().c_str(), error.message().c_str());
        return 1;
    }

    return 0;
}
