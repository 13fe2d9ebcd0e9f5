/*
 * Checks where the processor keeps its files. resolveDataFolder builds a folder under HOME's
 * .config, dataFilePath appends a file name to it, and a new processor reports that folder and
 * writes its bank and update-check file into it on first start. Without a usable HOME, all three
 * give empty strings.
 */
#include "TestSupport.h"

#include "platform/DataFolder.h"

TEST (DataFolder, LiesInTheUsersApplicationDataFolder)
{
    TemporaryHome home;
    const auto expected = home.folder.getFullPathName() + "/.config/PalisanderAcoustic/Lorvane-Q/";

    EXPECT_EQ (resolveDataFolder(), expected);
    EXPECT_EQ (dataFilePath (resolveDataFolder(), "Settings.xml"), expected + "Settings.xml");

    LorvaneqAudioProcessor processor;
    EXPECT_EQ (processor.getDataFolder(), expected);
    EXPECT_TRUE (home.dataFolder().getChildFile ("LorvaneQ_DefaultBank.QZRBank").existsAsFile())
        << "the first start writes the factory bank there";
    EXPECT_TRUE (home.dataFolder().getChildFile ("tmp.bin").existsAsFile())
        << "and the date of the update check";
}

TEST (DataFolder, IsEmptyWithoutAUsableHome)
{
    TemporaryHome home;   // restores HOME afterwards

    // nullptr stands for an unset HOME; the empty and the relative path are set as real values,
    // and all three must count as unusable.
    for (const char* badHome : { (const char*) nullptr, "", "relative/home" })
    {
        if (badHome == nullptr)
            ::unsetenv ("HOME");
        else
            ::setenv ("HOME", badHome, 1);

        SCOPED_TRACE (badHome == nullptr ? "HOME unset" : badHome);
        EXPECT_EQ (resolveDataFolder(), "");
        EXPECT_EQ (dataFilePath (resolveDataFolder(), "MidiMap.xml"), "") << "never a path at the filesystem root";

        LorvaneqAudioProcessor processor;
        EXPECT_EQ (processor.getDataFolder(), "");
    }
}
