// MIDI map files: "MidiMap.xml" through construction and destruction, and files the
// user picks through loadMidiMap and saveMidiMap.

#include "TestSupport.h"

#include "MidiMapFile.h"

#include <map>

namespace
{
    // A map file's text around the given elements.
    std::string mapWith (const std::string& elements)
    {
        // Puts the elements under a QZRMIDIMAP root after an XML declaration, the shape the loader
        // accepts. The "tags in lower case" case shows that a file without the declaration also
        // loads.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QZRMIDIMAP>" + elements + "</QZRMIDIMAP>\n";
    }

    // An entry for each parameter that no file case uses, so that changes show.
    MidiMapEntry startingEntry (int index) { return { index + 50, 1 + index % 16, index, 127 - index }; }
}

// Each test gets its own processor and home folder from ProcessorTest. MIDI map files are read
// from the data folder at construction and written there at destruction, so the order of reset,
// file writes and restart matters.
class MidiMapFileTest : public ProcessorTest
{
protected:
    juce::File mapFile() const { return home.dataFolder().getChildFile ("MidiMap.xml"); }
    // Files the user picks live in a Documents folder under the test home. The table test creates
    // that folder before each write.
    juce::File userFile (const char* name) const { return home.folder.getChildFile ("Documents").getChildFile (name); }

    // Collects every parameter's entry so that a whole map can be compared in one EXPECT_EQ.
    MidiMapEntries entriesOf (const LorvaneqAudioProcessor& p) const
    {
        MidiMapEntries entries;
        for (int i = 0; i < numParameters; ++i)
            entries[(size_t) i] = p.getMidiMapEntry (i);
        return entries;
    }

    // The map a processor holds when no file has changed it: one entry per row of the parameter
    // table.
    static MidiMapEntries defaultEntries()
    {
        MidiMapEntries entries;
        for (int i = 0; i < numParameters; ++i)
            entries[(size_t) i] = defaultMidiMapEntry (parameterDefinitions[i]);
        return entries;
    }
};

TEST_F (MidiMapFileTest, DestructionWritesTheWholeMapInTableOrder)
{
    EXPECT_EQ (entriesOf (*processor), defaultEntries());
    EXPECT_FALSE (mapFile().exists());

    // Index 19 is the Routing row, as the check at the end shows. Its inverted range (Min 127, Max
    // 0) must be written as it stands.
    processor->setMidiMapEntry (19, { 20, 3, 127, 0 });
    // Destroying the processor is what writes MidiMap.xml.
    processor.reset();

    // The exact text written: CRLF line endings, a blank line after the declaration, two-space
    // indents, and one PARAM per parameter in table order with the parameter name as its text.
    juce::String expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QZRMIDIMAP>\r\n";
    for (int i = 0; i < numParameters; ++i)
        expected << "  <PARAM ID=\"" << parameterDefinitions[i].id << "\" "
                 << (i == 19 ? "CC=\"20\" Channel=\"3\" Min=\"127\" Max=\"0\"" : "CC=\"-1\" Channel=\"0\" Min=\"0\" Max=\"127\"")
                 << ">" << parameterDefinitions[i].name << "</PARAM>\r\n";
    expected << "</QZRMIDIMAP>\r\n";

    EXPECT_EQ (mapFile().loadFileAsString(), expected);
    EXPECT_TRUE (expected.contains ("<PARAM ID=\"Routing\" CC=\"20\" Channel=\"3\" Min=\"127\" Max=\"0\">Effect Routing</PARAM>"));
}

TEST_F (MidiMapFileTest, TheMapInTheDataFolderIsInForceFromConstruction)
{
    // Destroy the running instance first; otherwise its destruction inside restart() would
    // overwrite the file written below.
    processor.reset();
    writeTextFile (mapFile(), mapWith ("<PARAM ID=\"Dry_Inp\" CC=\"9\" Channel=\"2\" Min=\"0\" Max=\"127\">Dry Input Level</PARAM>"));
    restart();

    auto expected = defaultEntries();
    // Index 18 is Dry_Inp, mapped to controller 9 on channel 2, so its echoes go out with status
    // 0xB1.
    expected[18] = { 9, 2, 0, 127 };
    EXPECT_EQ (entriesOf (*processor), expected);

    // Applying the first program at construction echoes the mapped parameter.
    EXPECT_EQ (processMidi ({}), (std::vector<MidiEvent> { echo (0xB1, 9, 127) }));
    // JUCE channels start at 1, so channel 2 matches the entry. The incoming value 0 sets the
    // parameter and is echoed back as 0.
    EXPECT_EQ (processMidi ({ juce::MidiMessage::controllerEvent (2, 9, 0) }), (std::vector<MidiEvent> { echo (0xB1, 9, 0) }));
}

TEST_F (MidiMapFileTest, AMapSavedToAUserFileLoadsIntoAnotherInstance)
{
    for (int i = 0; i < numParameters; ++i)
        processor->setMidiMapEntry (i, startingEntry (i));
    // startingEntry gives each parameter a different non-default entry, so a load that sets only
    // some of them would be caught.
    EXPECT_TRUE (processor->saveMidiMap (userFile ("mine.xml").getFullPathName()));
    const auto saved = entriesOf (*processor);

    // With and without a "MidiMap.xml" in the data folder.
    for (const bool withDataFolderMap : { false, true })
    {
        SCOPED_TRACE (withDataFolderMap ? "with MidiMap.xml" : "without MidiMap.xml");
        renewProcessor();
        if (withDataFolderMap)
            processor->saveMidiMap (ProcessorTestAccess::midiMapFilePath (*processor));
        ASSERT_EQ (mapFile().exists(), withDataFolderMap);

        EXPECT_TRUE (processor->loadMidiMap (userFile ("mine.xml").getFullPathName()));
        EXPECT_EQ (entriesOf (*processor), saved);
    }

    // The loaded map goes to "MidiMap.xml" at destruction, for the next instance.
    processor.reset();
    // A new instance built after the reset reads the MidiMap.xml written by the destruction above.
    EXPECT_EQ (entriesOf (LorvaneqAudioProcessor()), saved);
}

TEST_F (MidiMapFileTest, EmptyAndRelativePathsReadAndWriteNothing)
{
    EXPECT_FALSE (processor->saveMidiMap (""));
    // A relative name must not be resolved against the working directory; the next check confirms
    // no file appears there.
    EXPECT_FALSE (processor->saveMidiMap ("MidiMap.xml"));
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("MidiMap.xml").exists());
    EXPECT_FALSE (processor->loadMidiMap (""));
    EXPECT_FALSE (processor->loadMidiMap ("MidiMap.xml"));
    EXPECT_EQ (entriesOf (*processor), defaultEntries());
}

TEST_F (MidiMapFileTest, ASaveThatCannotWriteSaysSoAndLeavesTheOldFile)
{
    // A folder where the file should be, and a file where a folder should be.
    const auto folder = userFile ("taken.xml");
    // A directory stands at the path where the save would put its file.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    writeTextFile (userFile ("plain.txt"), "not a folder");

    EXPECT_FALSE (processor->saveMidiMap (folder.getFullPathName()));
    EXPECT_TRUE (folder.isDirectory());
    // Here the would-be parent folder is a plain file, so the save cannot create map.xml inside
    // it.
    EXPECT_FALSE (processor->saveMidiMap (userFile ("plain.txt").getChildFile ("map.xml").getFullPathName()));
    EXPECT_EQ (userFile ("plain.txt").loadFileAsString(), "not a folder");
}

TEST_F (MidiMapFileTest, WhatAFileGivesAndWhatItLeavesAlone)
{
    const auto valid = mapWith ("<PARAM ID=\"Spr_LoP\" CC=\"1\" Channel=\"1\" Min=\"1\" Max=\"1\"/>");

    // A document type whose external entity would pull in another file.
    writeTextFile (userFile ("other.xml"), "<PARAM ID=\"Spr_LoP\" CC=\"1\" Channel=\"1\" Min=\"1\" Max=\"1\"/>");
    // The entity would bring in a valid PARAM from other.xml. The case expects the load to fail,
    // so no entry may take the file's values.
    const std::string externalEntity = "<?xml version=\"1.0\"?>\n<!DOCTYPE QZRMIDIMAP [ <!ENTITY other SYSTEM \""
                                     + userFile ("other.xml").getFullPathName().toStdString()
                                     + "\"> ]>\n<QZRMIDIMAP>&other;</QZRMIDIMAP>\n";

    // Each case gives the exact bytes of the file, whether loadMidiMap returns true, and the
    // entries it must change by index. Every other entry must keep its starting value. The cases
    // show the parsing rules. Missing or non-numeric attributes read as 0, and "12abc" reads as
    // 12. Fields are clamped: cc to -1..127, channel to 0..16, and Min and Max to 0..127. When an
    // ID appears twice, the later element wins. IDs and the ID attribute name match only exactly,
    // while element names ignore case. A failed load changes nothing, even when it fails after a
    // valid PARAM.
    const struct
    {
        const char* name;
        std::string bytes;
        bool loads;
        std::map<int, MidiMapEntry> changes;
    } cases[] = {
        { "three parameters", mapWith ("<PARAM ID=\"Spr_LoP\" CC=\"7\" Channel=\"0\" Min=\"0\" Max=\"127\">Spring Low Pass</PARAM>"
                                       "<PARAM ID=\"Dig_Dcy\" CC=\"74\" Channel=\"3\" Min=\"100\" Max=\"20\"/>"
                                       "<PARAM ID=\"Routing\" CC=\"0\" Channel=\"16\" Min=\"40\" Max=\"80\"/>"),
          true, { { 0, { 7, 0, 0, 127 } }, { 11, { 74, 3, 100, 20 } }, { 19, { 0, 16, 40, 80 } } } },
        { "tags in lower case", "<qzrmidimap><param ID=\"Spr_HiP\" CC=\"5\" Channel=\"1\" Min=\"2\" Max=\"3\"/></qzrmidimap>",
          true, { { 1, { 5, 1, 2, 3 } } } },
        { "only an id", mapWith ("<PARAM ID=\"Spr_Dcy\"/>"), true, { { 2, { 0, 0, 0, 0 } } } },
        { "numbers that are not", mapWith ("<PARAM ID=\"Spr_Dcy\" CC=\"x\" Channel=\"\" Min=\"-\" Max=\"12abc\"/>"),
          true, { { 2, { 0, 0, 0, 12 } } } },
        { "values beyond their fields", mapWith ("<PARAM ID=\"Spr_Dmp\" CC=\"200\" Channel=\"17\" Min=\"-1\" Max=\"999\"/>"
                                                 "<PARAM ID=\"Spr_Tns\" CC=\"-5\" Channel=\"-2\" Min=\"128\" Max=\"-40\"/>"),
          true, { { 3, { 127, 16, 0, 127 } }, { 4, { -1, 0, 127, 0 } } } },
        { "a parameter named twice", mapWith ("<PARAM ID=\"Spr_Tbr\" CC=\"1\" Channel=\"1\" Min=\"1\" Max=\"1\"/>"
                                              "<PARAM ID=\"Spr_Tbr\" CC=\"2\" Channel=\"2\" Min=\"2\" Max=\"2\"/>"),
          true, { { 5, { 2, 2, 2, 2 } } } },
        { "ids that name no parameter", mapWith ("<PARAM ID=\"routing\" CC=\"1\"/><PARAM ID=\"Spr_LoP \" CC=\"1\"/>"
                                                 "<PARAM ID=\"\" CC=\"1\"/><PARAM CC=\"1\"/><PARAM id=\"Spr_LoP\" CC=\"1\"/>"),
          true, {} },
        { "other elements", mapWith ("<SETTING ID=\"Spr_LoP\" CC=\"1\"/>some text"), true, {} },
        { "no elements", mapWith (""), true, {} },
        { "another root", "<QZRSETTINGS><PARAM ID=\"Spr_LoP\" CC=\"1\"/></QZRSETTINGS>", false, {} },
        { "a document type", "<!DOCTYPE QZRMIDIMAP>" + mapWith ("<PARAM ID=\"Spr_LoP\" CC=\"1\"/>"), false, {} },
        { "an external entity", externalEntity, false, {} },
        { "cut short", valid.substr (0, 100), false, {} },
        { "empty", "", false, {} },
        { "not XML", std::string ("\x00\xFF\xFE\x80 binary \xC3", 13), false, {} },
        { "too large", grownBeyondAMegabyte (valid), false, {} },
        { "nested too deep", nestedTooDeep (valid, "</QZRMIDIMAP>"), false, {} },
        { "an instruction inside an element", mapWith ("<?pi?> <PARAM ID=\"Spr_LoP\" CC=\"1\"/>"), false, {} },
    };

    const auto path = userFile ("map.xml");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Reset before each case, so that a change left by an earlier case cannot pass as this
        // one's.
        for (int i = 0; i < numParameters; ++i)
            processor->setMidiMapEntry (i, startingEntry (i));
        ASSERT_TRUE (path.getParentDirectory().createDirectory().wasOk());
        // replaceWithData writes the bytes as they are, including the embedded zero byte of the
        // "not XML" case.
        ASSERT_TRUE (path.replaceWithData (c.bytes.data(), c.bytes.size()));

        EXPECT_EQ (processor->loadMidiMap (path.getFullPathName()), c.loads);

        for (int i = 0; i < numParameters; ++i)
        {
            const auto change = c.changes.find (i);
            // For failing cases, changes is empty, so this loop checks that no entry moved.
            EXPECT_EQ (processor->getMidiMapEntry (i), change != c.changes.end() ? change->second : startingEntry (i))
                << parameterDefinitions[i].id;
        }
    }

    for (int i = 0; i < numParameters; ++i)
        processor->setMidiMapEntry (i, startingEntry (i));
    // A missing file and a folder path both fail and leave every entry as it was.
    EXPECT_FALSE (processor->loadMidiMap (userFile ("missing.xml").getFullPathName()));
    EXPECT_FALSE (processor->loadMidiMap (home.folder.getFullPathName())) << "a folder";
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (processor->getMidiMapEntry (i), startingEntry (i));
}
