#include "ProgramFiles.h"

namespace lorvaneq
{

// Reads a file that must hold exactly sizeof (Image) bytes into a fresh image. One bounded
// read asks for a byte more than expected, so a file that grew or shrank since its size was
// checked is refused rather than half read.
template <typename Image>
static std::unique_ptr<Image> readExactImage (const juce::File& file)
{
    constexpr auto size = sizeof (Image);

    if (! file.existsAsFile() || file.getSize() != static_cast<juce::int64> (size))
        return {};

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return {};

    juce::HeapBlock<char> buffer (size + 1);
    std::size_t total = 0;

    while (total < size + 1)
    {
        const auto got = in.read (buffer + total, static_cast<int> (size + 1 - total));

        if (got <= 0)
            break;

        total += static_cast<std::size_t> (got);
    }

    if (total != size || in.getStatus().failed())
        return {};

    auto image = std::make_unique<Image>();
    std::memcpy (static_cast<void*> (image.get()), buffer.get(), size);
    return image;
}

std::unique_ptr<ProgramBank> readBank (const juce::File& file)
{
    auto bank = readExactImage<ProgramBank> (file);

    if (bank == nullptr || ! hasMagic (bank->records[0]))
        return {};

    return bank;
}

std::optional<ProgramRecord> readProgram (const juce::File& file)
{
    auto record = readExactImage<ProgramRecord> (file);

    if (record == nullptr || ! hasMagic (*record))
        return {};

    return *record;
}

bool replaceFileContent (const juce::File& target, const void* data, std::size_t size)
{
    if (target == juce::File() || target.isDirectory() || ! target.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (out.failedToOpen() || ! out.write (data, size))
            return false;

        out.flush();  // also syncs the bytes to the disk before the rename

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

bool writeBank (const juce::File& target, const ProgramBank& bank)
{
    return replaceFileContent (target, &bank, sizeof (bank));
}

bool writeProgram (const juce::File& target, const ProgramRecord& record)
{
    return replaceFileContent (target, &record, sizeof (record));
}

juce::File moveAside (const juce::File& file)
{
    const auto aside = file.getParentDirectory().getNonexistentChildFile (file.getFileName() + ".bad", {}, true);
    return file.moveFileTo (aside) ? aside : juce::File();
}

} // namespace lorvaneq
