// The global settings and "Settings.xml", through the processor's construction and
// destruction.

#include "TestSupport.h"

#include "SettingsFile.h"

namespace
{
    // The exact bytes a processor writes for the three settings at their defaults: CRLF line ends,
    // a blank line after the declaration, and each SETTING with its ID, its Value and its name as
    // text. The first test compares byte for byte, so any change to the writer's format must be
    // made here too.
    const char* const defaultSettingsText =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<QZRSETTINGS>\r\n"
        "  <SETTING ID=\"glb_stt\" Value=\"1\">Show Tool Tips</SETTING>\r\n"
        "  <SETTING ID=\"glb_svu\" Value=\"1\">Show VU Meters</SETTING>\r\n"
        "  <SETTING ID=\"glb_rpc\" Value=\"0\">Receive MIDI Program</SETTING>\r\n"
        "</QZRSETTINGS>\r\n";

    // A settings file's text around the given elements.
    std::string settingsWith (const std::string& elements)
    {
        // Plain newlines and no blank line, unlike the writer's output, so the reader is also
        // tested on text it did not produce itself.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QZRSETTINGS>" + elements + "</QZRSETTINGS>\n";
    }
}

class SettingsTest : public ProcessorTest
{
protected:
    // The data folder comes from the fixture's TemporaryHome, so the file lives under a temporary
    // home and not the user's.
    juce::File settingsFile() const { return home.dataFolder().getChildFile ("Settings.xml"); }

    // Reads indexes 0 to numSettings - 1 into one array so a whole outcome compares with one
    // EXPECT_EQ; the order is tool tips, VU meters, MIDI program, so the defaults read {1, 1, 0}.
    SettingValues settingsOf (const LorvaneqAudioProcessor& p) const
    {
        SettingValues values {};
        for (int i = 0; i < numSettings; ++i)
            values[(size_t) i] = p.getGlobalSetting (i);
        return values;
    }

    // A new processor constructed over a data folder holding a "Settings.xml" of these
    // bytes.
    void constructOver (const std::string& bytes)
    {
        // The old processor goes first because its destruction writes Settings.xml, which would
        // overwrite the bytes placed below.
        processor.reset();
        // Clearing the whole folder removes whatever the previous case's processor wrote there.
        home.dataFolder().deleteRecursively();
        ASSERT_TRUE (home.dataFolder().createDirectory().wasOk());
        ASSERT_TRUE (settingsFile().replaceWithData (bytes.data(), bytes.size()));
        // The new processor reads the file while it is being constructed.
        restart();
    }
};

TEST_F (SettingsTest, WithoutAFileTheDefaultsStandAndDestructionWritesThem)
{
    EXPECT_EQ (settingsOf (*processor), (SettingValues { 1, 1, 0 }));
    // Reading never creates the file; writing happens only at destruction, and even an unchanged
    // processor writes the full defaults text.
    EXPECT_FALSE (settingsFile().exists()) << "loading creates no file";

    processor.reset();
    EXPECT_EQ (settingsFile().loadFileAsString(), defaultSettingsText);
}

TEST_F (SettingsTest, ValuesComeBackInTheNextInstance)
{
    processor->setGlobalSetting (showToolTipsSetting, 0);
    processor->setGlobalSetting (receiveMidiProgramSetting, 1);
    // saveSettings writes at once, without waiting for destruction, so the second instance below
    // reads what the first has just saved.
    processor->saveSettings();
    // The written element carries the name text as well as the value.
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("<SETTING ID=\"glb_stt\" Value=\"0\">Show Tool Tips</SETTING>"));

    auto next = std::make_unique<LorvaneqAudioProcessor>();
    EXPECT_EQ (settingsOf (*next), (SettingValues { 0, 1, 1 }));
}

TEST_F (SettingsTest, WhatAFileGives)
{
    const auto valid = settingsWith ("<SETTING ID=\"glb_rpc\" Value=\"1\"/>");

    // Reading of these cases: tag names match in any case, but the ID and Value attribute names
    // and the ID values are case-sensitive; a later duplicate wins; a missing or non-numeric Value
    // reads as 0; values clamp, so 7 gives 1 and -3 gives 0. Any file with another root, a
    // document type, a cut-off end, no text, no XML, or too large or too deep content leaves all
    // three defaults.
    const struct { const char* name; std::string bytes; SettingValues values; } cases[] = {
        { "one setting named", settingsWith ("<SETTING ID=\"glb_rpc\" Value=\"1\">Receive MIDI Program</SETTING>"), { 1, 1, 1 } },
        { "tags in lower case", "<qzrsettings><setting ID=\"glb_stt\" Value=\"0\"/></qzrsettings>", { 0, 1, 0 } },
        { "any order", settingsWith ("<SETTING ID=\"glb_rpc\" Value=\"1\"/><SETTING ID=\"glb_svu\" Value=\"0\"/><SETTING ID=\"glb_stt\" Value=\"0\"/>"), { 0, 0, 1 } },
        { "a key named twice", settingsWith ("<SETTING ID=\"glb_svu\" Value=\"0\"/><SETTING ID=\"glb_svu\" Value=\"1\"/><SETTING ID=\"glb_stt\" Value=\"0\"/><SETTING ID=\"glb_stt\" Value=\"1\"/>"), { 1, 1, 0 } },
        { "an id in another case", settingsWith ("<SETTING id=\"glb_stt\" Value=\"0\"/>"), { 1, 1, 0 } },
        { "an id of no setting", settingsWith ("<SETTING ID=\"GLB_STT\" Value=\"0\"/><SETTING ID=\"glb_xyz\" Value=\"0\"/><SETTING Value=\"0\"/>"), { 1, 1, 0 } },
        { "other elements", settingsWith ("<OTHER ID=\"glb_stt\" Value=\"0\"/>text"), { 1, 1, 0 } },
        { "no Value", settingsWith ("<SETTING ID=\"glb_svu\"/>"), { 1, 0, 0 } },
        { "Value in another case", settingsWith ("<SETTING ID=\"glb_svu\" value=\"1\"/>"), { 1, 0, 0 } },
        { "Value not a number", settingsWith ("<SETTING ID=\"glb_stt\" Value=\"yes\"/>"), { 0, 1, 0 } },
        { "values beyond the range", settingsWith ("<SETTING ID=\"glb_stt\" Value=\"7\"/><SETTING ID=\"glb_svu\" Value=\"-3\"/><SETTING ID=\"glb_rpc\" Value=\"99999999999\"/>"), { 1, 0, 1 } },
        // "Receive MIDI Program" is on for any value but 0; the two switches for values above 0.
        { "negative values", settingsWith ("<SETTING ID=\"glb_stt\" Value=\"-1\"/><SETTING ID=\"glb_svu\" Value=\"-1\"/><SETTING ID=\"glb_rpc\" Value=\"-1\"/>"), { 0, 0, 1 } },
        { "leading digits", settingsWith ("<SETTING ID=\"glb_rpc\" Value=\" 1 and more\"/>"), { 1, 1, 1 } },
        { "byte order mark", "\xEF\xBB\xBF" + settingsWith ("<SETTING ID=\"glb_rpc\" Value=\"1\"/>"), { 1, 1, 1 } },
        { "another root", "<QZRMIDIMAP><SETTING ID=\"glb_rpc\" Value=\"1\"/></QZRMIDIMAP>", { 1, 1, 0 } },
        { "a document type", "<!DOCTYPE QZRSETTINGS>" + settingsWith ("<SETTING ID=\"glb_rpc\" Value=\"1\"/>"), { 1, 1, 0 } },
        { "cut short", settingsWith ("<SETTING ID=\"glb_rpc\" Value=\"1\"/>").substr (0, 85), { 1, 1, 0 } },
        { "empty", "", { 1, 1, 0 } },
        { "not XML", std::string ("\x00\xFF\xFE\x80 binary \xC3", 13), { 1, 1, 0 } },
        { "not text", std::string ("\xFF\xFE<\x00Q\x00\x00\xD8", 8), { 1, 1, 0 } },
        { "too large", grownBeyondAMegabyte (valid), { 1, 1, 0 } },
        { "nested too deep", nestedTooDeep (valid, "</QZRSETTINGS>"), { 1, 1, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case writes a fresh file and builds a new processor over it; SCOPED_TRACE names
        // the case in any failure.
        constructOver (c.bytes);
        EXPECT_EQ (settingsOf (*processor), c.values);
        // Equal sizes show that construction never rewrote the file, even for the empty and
        // unreadable cases.
        EXPECT_EQ (settingsFile().getSize(), (juce::int64) c.bytes.size()) << "loading leaves the file alone";
    }
}

TEST_F (SettingsTest, AHandEditedMinusOneKeepsProgramChangesOnAndIsWrittenBackOn)
{
    // A -1 read for this setting counts as on, so the program change below, on channel 1, selects
    // program 9.
    constructOver (settingsWith ("<SETTING ID=\"glb_rpc\" Value=\"-1\"/>"));
    EXPECT_EQ (processor->getGlobalSetting (receiveMidiProgramSetting), 1);

    prepare (44100.0);
    processMidi ({ juce::MidiMessage::programChange (1, 9) });
    EXPECT_EQ (processor->getCurrentProgram(), 9);

    processor.reset();
    // The hand-edited -1 comes back as 1 when destruction writes the settings.
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("ID=\"glb_rpc\" Value=\"1\"")) << settingsFile().loadFileAsString();
}

TEST_F (SettingsTest, AFileThatCannotBeWrittenIsLeftAlone)
{
    // The data folder's place is taken by a plain file: nothing can be written there.
    processor.reset();
    home.dataFolder().deleteRecursively();
    ASSERT_TRUE (home.dataFolder().getParentDirectory().createDirectory().wasOk());
    // The parent must exist first; a plain file then takes the data folder's path, so no
    // Settings.xml can be made inside it.
    ASSERT_TRUE (home.dataFolder().replaceWithText ("not a folder"));

    restart();
    // A change from the defaults before destruction; the plain file's content must still be
    // untouched afterwards.
    processor->setGlobalSetting (showVuMetersSetting, 0);
    processor.reset();

    EXPECT_EQ (home.dataFolder().loadFileAsString(), "not a folder");
}

TEST_F (SettingsTest, WithoutADataFolderNothingIsReadOrWritten)
{
    processor.reset();
    ::unsetenv ("HOME");   // restored by the fixture's home

    // The working folder and "/" are where a path built from an empty data folder could resolve,
    // so both are checked below for any file the processor writes.
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    restart();
    // With no home there is no data folder: the MIDI map path is empty and only the defaults
    // stand.
    EXPECT_EQ (ProcessorTestAccess::midiMapFilePath (*processor), "");
    EXPECT_EQ (settingsOf (*processor), (SettingValues { 1, 1, 0 }));
    processor->setGlobalSetting (receiveMidiProgramSetting, 1);
    processor.reset();

    for (const auto& folder : { workingFolder, juce::File ("/") })
    {
        EXPECT_FALSE (folder.getChildFile ("Settings.xml").exists()) << folder.getFullPathName();
        EXPECT_FALSE (folder.getChildFile ("MidiMap.xml").exists()) << folder.getFullPathName();
        EXPECT_FALSE (folder.getChildFile ("PalisanderAcoustic").exists()) << folder.getFullPathName();
    }
}
