/*
 * Tests the reading and writing of program and bank files against a bank filled by
 * makeFactoryBank. It covers byte-for-byte round trips, the size and magic checks that decide
 * whether a file loads, a write that fails half way, and moving a bad file aside under a fresh
 * name. Each test works inside its own TemporaryFolder, and several list its names to show that no
 * temporary file is left behind.
 */
#include "FactoryBank.h"
#include "ProgramFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace lorvaneq;

namespace
{
    // Builds a bank on the heap and fills it with the factory programs.
    std::unique_ptr<ProgramBank> factoryBank()
    {
        auto bank = std::make_unique<ProgramBank>();
        makeFactoryBank (*bank);
        return bank;
    }

    // Wraps raw bytes in a MemoryBlock so they can be compared with a file's content.
    juce::MemoryBlock bytesOf (const void* data, std::size_t size) { return { data, size }; }

    juce::MemoryBlock contentOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }
}

TEST (ProgramFiles, BankAndProgramRoundTripByteForByte)
{
    TemporaryFolder temp;
    auto bank = factoryBank();
    // Record 100 gets a fresh init record with a name holding bytes outside ASCII, which must come
    // back unchanged.
    bank->records[100] = makeInitRecord (100);
    writeText (bank->records[100].name, "R\xc3\xb6hre");

    const auto bankFile = temp.file ("sub/folder/My.QZRBank");
    ASSERT_TRUE (writeBank (bankFile, *bank)) << "missing parent folders are made";
    // The bank file is the bank struct's memory written out as it is, with nothing added.
    EXPECT_EQ (contentOf (bankFile), bytesOf (bank.get(), sizeof (ProgramBank)));

    const auto readBack = readBank (bankFile);
    ASSERT_NE (readBack, nullptr);
    EXPECT_EQ (std::memcmp (readBack.get(), bank.get(), sizeof (ProgramBank)), 0);

    const auto programFile = temp.file ("One.QZRProgram");
    ASSERT_TRUE (writeProgram (programFile, bank->records[100]));
    // A program file is one record, 6,696 bytes long.
    EXPECT_EQ (programFile.getSize(), 6696);
    const auto record = readProgram (programFile);
    ASSERT_TRUE (record.has_value());
    EXPECT_EQ (std::memcmp (&*record, &bank->records[100], sizeof (ProgramRecord)), 0);

    // Rewriting leaves no temporary file behind.
    ASSERT_TRUE (writeProgram (programFile, bank->records[3]));
    // Only the program file and the sub folder that holds the bank remain.
    EXPECT_EQ (temp.names().joinIntoString ("/"), "One.QZRProgram/sub");
}

struct BadFileCase
{
    const char* what;
    std::size_t size;
    int recordWithoutMagic;  // -1 = every record keeps its magic
    bool loads;
};

TEST (ProgramFiles, BankFilesAreLoadedOnlyAtTheExactSizeWithTheMagicInRecordZero)
{
    // 857,088 is 128 times 6,696, so record n begins at byte n × 6,696, and below its first four
    // bytes are overwritten. Only record 0 decides, as the record 5 case shows.
    const BadFileCase cases[] = {
        { "exact size", 857088, -1, true },
        { "one byte short", 857087, -1, false },
        { "one byte long", 857089, -1, false },
        { "empty", 0, -1, false },
        { "a program file", 6696, -1, false },
        { "record 0 without magic", 857088, 0, false },
        { "record 5 without magic", 857088, 5, true },
    };

    TemporaryFolder temp;
    const auto bank = factoryBank();

    for (const auto& c : cases)
    {
        juce::MemoryBlock bytes (bank.get(), sizeof (ProgramBank));
        // Passing true zero-fills any growth, so cases longer than a bank end in zeros and shorter
        // ones are cut.
        bytes.setSize (c.size, true);
        if (c.recordWithoutMagic >= 0)
            std::memcpy (static_cast<char*> (bytes.getData()) + c.recordWithoutMagic * 6696, "XXXX", 4);

        const auto file = temp.file ("Bank.QZRBank");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_EQ (readBank (file) != nullptr, c.loads) << c.what;
    }

    // A missing file and a folder both give no bank.
    EXPECT_EQ (readBank (temp.file ("missing.QZRBank")), nullptr);
    EXPECT_EQ (readBank (temp.folder), nullptr) << "a folder is not a bank";
}

TEST (ProgramFiles, ProgramFilesAreLoadedOnlyAtTheExactSizeWithTheMagic)
{
    TemporaryFolder temp;
    const auto record = makeInitRecord (9);
    // One byte either side of a record's size is refused, and so is a whole bank's size.
    const std::pair<std::size_t, bool> sizes[] = { { 6695, false }, { 6696, true }, { 6697, false }, { 857088, false } };

    for (const auto& [size, loads] : sizes)
    {
        juce::MemoryBlock bytes (&record, sizeof (record));
        bytes.setSize (size, true);
        const auto file = temp.file ("P.QZRProgram");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_EQ (readProgram (file).has_value(), loads) << size << " bytes";
    }

    auto noMagic = record;
    // Changing a single byte of the magic is enough to refuse the file.
    noMagic.magic[3] = 'm';
    const auto file = temp.file ("P.QZRProgram");
    ASSERT_TRUE (file.replaceWithData (&noMagic, sizeof (noMagic)));
    EXPECT_FALSE (readProgram (file).has_value());
}

TEST (ProgramFiles, AFailedWriteLeavesTheOldFileAsItWas)
{
    TemporaryFolder temp;
    const auto target = temp.file ("Bank.QZRBank");
    const auto oldRecord = makeInitRecord (1);
    // The target holds a valid 6,696-byte program, which must survive the failed bank write
    // unchanged.
    ASSERT_TRUE (writeProgram (target, oldRecord));

    // Let the process write no file longer than 100,000 bytes: the bank's write then fails
    // half way, as on a full disk.
    rlimit saved {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, passing the limit makes the write fail with an error instead of ending
    // the test process.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 100000;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);

    // The full bank is 857,088 bytes, well past the 100,000-byte limit.
    const auto written = writeBank (target, *factoryBank());

    // The limit and the handler are put back before any expectation, so later writes in this
    // process are not cut short.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (contentOf (target), bytesOf (&oldRecord, sizeof (oldRecord)));
    EXPECT_EQ (temp.names().joinIntoString ("/"), "Bank.QZRBank") << "the temporary file is removed";

    // A target that cannot be a file is refused without harm.
    EXPECT_FALSE (writeProgram (temp.folder, oldRecord));
    // A path below a regular file cannot be made, because its parent is not a folder.
    EXPECT_FALSE (writeProgram (target.getChildFile ("below-a-file.QZRProgram"), oldRecord));
    EXPECT_TRUE (temp.folder.isDirectory());
    EXPECT_EQ (contentOf (target), bytesOf (&oldRecord, sizeof (oldRecord)));
}

TEST (ProgramFiles, MovingAsideNeverOverwritesAnEarlierCopy)
{
    TemporaryFolder temp;
    const auto bankFile = temp.file ("LorvaneQ_DefaultBank.QZRBank");

    for (const char* content : { "first", "second", "third" })
    {
        ASSERT_TRUE (bankFile.replaceWithText (content));
        // moveAside returns where the file went, and the original name is then free for the next
        // round.
        EXPECT_NE (moveAside (bankFile), juce::File());
        EXPECT_FALSE (bankFile.exists());
    }

    // The first copy takes the plain .bad suffix and later ones get (2) and (3), so no earlier
    // copy is lost.
    EXPECT_EQ (temp.file ("LorvaneQ_DefaultBank.QZRBank.bad").loadFileAsString(), "first");
    EXPECT_EQ (temp.file ("LorvaneQ_DefaultBank.QZRBank.bad(2)").loadFileAsString(), "second");
    EXPECT_EQ (temp.file ("LorvaneQ_DefaultBank.QZRBank.bad(3)").loadFileAsString(), "third");
    EXPECT_EQ (temp.names().size(), 3);
    EXPECT_EQ (moveAside (bankFile), juce::File()) << "nothing to move";
}
