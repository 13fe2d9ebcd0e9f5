/*
 * Checks the processor's saved state: the framed XML block that getStateInformation writes and how
 * setStateInformation reads one back. The fixture helpers save a block, restore one, turn a block
 * into an editable document and frame either a document or raw text again, so a test can alter a
 * single field and restore it. The tests cover the frame layout and one-line content, round trips
 * into a fresh instance, bad blocks that must change nothing, field-by-field restoring with
 * clamping, tag case and duplicates, and values written into the program in force by parameter ID.
 */
#include "TestSupport.h"

#include <cstring>

class StateTest : public ProcessorTest
{
protected:
    juce::MemoryBlock saveState()
    {
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        return block;
    }

    void restore (const juce::MemoryBlock& block)
    {
        processor->setStateInformation (block.getData(), (int) block.getSize());
    }

    // The state document of this processor, to be edited by a test.
    std::unique_ptr<juce::XmlElement> stateDocument()
    {
        const auto block = saveState();
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    static juce::MemoryBlock framed (const juce::XmlElement& document)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (document, block);
        return block;
    }

    // Frames any text the way the framework frames a document: magic, length, text, zero.
    static juce::MemoryBlock framed (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        // Written little-endian, so the test below reads it back with littleEndianInt.
        out.writeInt (0x21324356);
        // The length counts UTF-8 bytes without the trailing zero, so a block is 8 + length + 1
        // bytes, e.g. 1009 bytes for a 1000-byte text.
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    static juce::XmlElement* paramElement (juce::XmlElement& document, const char* id)
    {
        // Returns the first child with that ID; the tests only ask for IDs the state holds.
        return document.getChildByAttribute ("ID", id);
    }
};

TEST_F (StateTest, StateRightAfterConstructionHoldsProgramZero)
{
    const auto block = saveState();
    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // Bytes 4 to 7 give the text length: block size minus 4 for the magic, 4 for the length and 1
    // for the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts after the 8 header bytes and stops before the trailing zero.
    const auto text = juce::String::fromUTF8 (bytes + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n')) << "one line";
    EXPECT_TRUE (text.contains ("<PROGRAM NAME=\"This is Lorvane-Q\" NUMBER=\"0\"/>"));
    EXPECT_TRUE (text.contains ("<PARAM ID=\"Routing\" ValueFloat=\"0.5\" ValueMidi=\"1\">Effect Routing</PARAM>"));

    const auto document = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "QZRPRESET");
    // One PROGRAM element first, then one PARAM per parameter, hence child i + 1 for parameter i
    // below.
    ASSERT_EQ (document->getNumChildElements(), 21);
    for (int i = 0; i < numParameters; ++i)
    {
        const auto* param = document->getChildElement (i + 1);
        EXPECT_EQ (param->getTagName(), "PARAM");
        EXPECT_EQ (param->getStringAttribute ("ID"), parameterDefinitions[i].id);
        EXPECT_EQ (param->getIntAttribute ("ValueMidi"), factoryProgramValues (0)[(size_t) i]);
        EXPECT_EQ (param->getAllSubText(), parameterDefinitions[i].name);
    }
}

TEST_F (StateTest, SavedStateComesBackInAFreshInstance)
{
    processor->setCurrentProgram (9);
    // 100/127 and 0 both lie exactly on integer steps, which the byte-for-byte comparison at the
    // end relies on.
    parameter ("Spr_Dcy").setValueNotifyingHost (100.0f / 127.0f);
    parameter ("Routing").setValueNotifyingHost (0.0f);
    const auto saved = saveState();
    const auto expected = integerValues();

    // The fresh instance starts at program 0, so all that comes back must come from the restored
    // block.
    restart();
    restore (saved);

    EXPECT_EQ (processor->getCurrentProgram(), 9);
    EXPECT_EQ (processor->getCurrentProgramRecordName(), "Boingy Springs");
    EXPECT_EQ (integerValues(), expected);
    EXPECT_EQ (saveState(), saved) << "every value lies on a step: the state comes back byte for byte";
}

TEST_F (StateTest, AValueBetweenTwoStepsComesBackAsTheLowerStep)
{
    // 64.9 would round to 65; the restored value is 64, so the fraction is dropped on restore.
    parameter ("Dig_Lvl").setValueNotifyingHost (64.9f / 127.0f);
    const auto saved = saveState();

    restart();
    restore (saved);
    EXPECT_EQ (parameter ("Dig_Lvl").getValue(), 64.0f / 127.0f);
}

TEST_F (StateTest, BadBlocksChangeNothing)
{
    processor->setCurrentProgram (4);
    parameter ("Dry_Inp").setValueNotifyingHost (0.5f);
    // The good block holds program 4; the processor then moves to program 6 with another edit, so
    // any case that applies even part of a block shows up as a change.
    const auto good = saveState();
    processor->setCurrentProgram (6);
    parameter ("Spr_Tns").setValueNotifyingHost (0.25f);

    // A readable file in the temporary home: if the entity or DTD cases resolved it, its text
    // would reach the program name and the record snapshot would differ.
    const auto secret = home.folder.getChildFile ("secret.txt");
    ASSERT_TRUE (secret.replaceWithText ("SECRET"));
    const auto secretUrl = "file://" + secret.getFullPathName();

    const auto* goodBytes = static_cast<const char*> (good.getData());
    // Overwrites only the stored text length at bytes 4 to 7: 0 claims no text, the block's own
    // size claims more text than it holds, and 0xffffffff claims about 4 GiB.
    auto withLength = [&] (juce::uint32 length)
    {
        auto block = good;
        *reinterpret_cast<juce::uint32*> ((char*) block.getData() + 4) = juce::ByteOrder::swapIfBigEndian (length);
        return block;
    };

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (goodBytes, 8) },
        { "truncated", juce::MemoryBlock (goodBytes, good.getSize() / 2) },
        { "truncated before the last tag", juce::MemoryBlock (goodBytes, good.getSize() - 8) },
        { "other magic", [&] { auto b = good; ((char*) b.getData())[0] = 'X'; return b; }() },
        { "length 0", withLength (0) },
        { "length beyond the block", withLength ((juce::uint32) good.getSize()) },
        { "length 4 GiB", withLength (0xffffffffu) },
        { "not XML", framed (juce::String ("QZRPRESET")) },
        { "another root", framed (juce::String ("<?xml version=\"1.0\"?><PRESET><PROGRAM NAME=\"x\" NUMBER=\"2\"/></PRESET>")) },
        { "external entity", framed ("<?xml version=\"1.0\"?><!DOCTYPE QZRPRESET [<!ENTITY s SYSTEM \"" + secretUrl
                                     + "\">]><QZRPRESET><PROGRAM NAME=\"&s;\" NUMBER=\"2\"/></QZRPRESET>") },
        { "external DTD", framed ("<?xml version=\"1.0\"?><!DOCTYPE QZRPRESET SYSTEM \"" + secret.getFullPathName()
                                  + "\"><QZRPRESET><PROGRAM NAME=\"&s;\" NUMBER=\"2\"/></QZRPRESET>") },
        { "entities that expand without end", framed (juce::String ("<?xml version=\"1.0\"?><!DOCTYPE QZRPRESET [<!ENTITY a \"&a;&a;\">]>"
                                                                    "<QZRPRESET><PROGRAM NAME=\"&a;\" NUMBER=\"2\"/></QZRPRESET>")) },
        { "an instruction inside an element", framed (juce::String ("<?xml version=\"1.0\"?><QZRPRESET><?pi?> <PROGRAM NAME=\"x\" NUMBER=\"2\"/></QZRPRESET>")) },
        { "nested too deep", framed (juce::String (nestedTooDeep ("<QZRPRESET><PROGRAM NAME=\"x\" NUMBER=\"2\"/></QZRPRESET>", "</QZRPRESET>"))) },
        { "invalid UTF-8", [&] { auto b = framed (juce::String ("<?xml version=\"1.0\"?><QZRPRESET><PROGRAM NAME=\"Cafe\" NUMBER=\"2\"/></QZRPRESET>"));
                                 // The text starts after the 8 header bytes; the next line puts a
                                 // lone byte above 0x7F in place of the C of Cafe, which the
                                 // following 'a' cannot complete as UTF-8.
                                 auto* text = (char*) b.getData() + 8;
                                 *std::strstr (text, "Cafe\"") = (char) 0xe9;   // a Latin-1 byte
                                 return b; }() },
    };

    for (const auto& [what, block] : cases)
    {
        // Raw byte snapshots of the bank and current record, taken per case, catch any field a bad
        // block might touch.
        const auto bankBefore = snapshot (ProcessorTestAccess::bank (*processor));
        const auto recordBefore = snapshot (processor->getCurrentProgramRecord());
        const auto valuesBefore = normalisedValues();

        processor->setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (processor->getCurrentProgram(), 6) << what;
        EXPECT_EQ (snapshot (processor->getCurrentProgramRecord()), recordBefore) << what;
        EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bankBefore) << what;
        EXPECT_EQ (normalisedValues(), valuesBefore) << what;
    }

    // A null pointer with a nonzero size must also be refused.
    processor->setStateInformation (nullptr, 100);
    EXPECT_EQ (processor->getCurrentProgram(), 6);
}

TEST_F (StateTest, FieldsAreRestoredOneByOne)
{
    // Program 2 is set and the document taken once; each case edits its NUMBER and also sets
    // Spr_LoP to 11.
    processor->setCurrentProgram (2);
    auto document = stateDocument();
    auto* program = document->getChildByName ("PROGRAM");

    struct Case { const char* number; int expectedProgram; };
    // Only an integer in 0 to 127, spaces around it allowed, changes the program; 200, -1, 128,
    // text, empty and 4294967301 (which would be 5 if cut to 32 bits) keep program 2.
    const Case cases[] = { { "200", 2 }, { "-1", 2 }, { "128", 2 }, { "abc", 2 }, { "4294967301", 2 }, { "", 2 }, { " 12 ", 12 }, { "127", 127 } };

    for (const auto& c : cases)
    {
        // Reset each pass, so a case that changed the program does not carry into the next.
        processor->setCurrentProgram (2);
        program->setAttribute ("NUMBER", c.number);
        paramElement (*document, "Spr_LoP")->setAttribute ("ValueMidi", 11);
        restore (framed (*document));
        EXPECT_EQ (processor->getCurrentProgram(), c.expectedProgram) << "NUMBER \"" << c.number << "\"";
        EXPECT_EQ (integerValue ("Spr_LoP"), 11) << "the other fields are restored";
        // Moves the fixture clock read by the restore guard 1000 ms on before the next restore.
        now += 1000;
    }

    // Values are kept within each parameter's range; malformed ones are skipped.
    paramElement (*document, "Spr_LoP")->setAttribute ("ValueMidi", 500);
    // Clamped to each parameter's range: 500 gives 127, Routing's 7 gives its top of 2, and -4
    // gives 0.
    paramElement (*document, "Routing")->setAttribute ("ValueMidi", 7);
    paramElement (*document, "Spr_Lvl")->setAttribute ("ValueMidi", -4);
    paramElement (*document, "Dig_Dcy")->setAttribute ("ValueMidi", "loud");
    paramElement (*document, "Dig_Dmp")->removeAttribute ("ValueMidi");
    // A change of case makes this ID match no parameter, so the element is skipped like the two
    // malformed ones.
    paramElement (*document, "Dig_PDl")->setAttribute ("ID", "Dig_Pdl");
    restore (framed (*document));
    EXPECT_EQ (integerValue ("Spr_LoP"), 127);
    EXPECT_EQ (integerValue ("Routing"), 2);
    EXPECT_EQ (integerValue ("Spr_Lvl"), 0);
    EXPECT_EQ (integerValue ("Dig_Dcy"), factoryProgramValues (2)[11]);
    EXPECT_EQ (integerValue ("Dig_Dmp"), factoryProgramValues (2)[12]);
    EXPECT_EQ (integerValue ("Dig_PDl"), factoryProgramValues (2)[13]);
    // Whatever a document held, every normalised value must stay within 0 to 1.
    for (auto* p : processor->getParameters())
        EXPECT_TRUE (p->getValue() >= 0.0f && p->getValue() <= 1.0f) << p->getName (64);
}

TEST_F (StateTest, TagsInAnyCaseLastElementWinsAndLongNamesAreCut)
{
    // 126 bytes of "a" and a 3-byte euro sign, 129 bytes in all; the restored name is the 126 "a"
    // only, so the cut drops the whole character rather than part of it.
    const juce::String longName = juce::String::repeatedString ("a", 126) + juce::String::fromUTF8 ("\xe2\x82\xac");
    const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><qzrpreset>"
                      "<program NAME=\"first\" NUMBER=\"3\"/><Program NAME=\"" + longName + "\" NUMBER=\"5\"/>"
                      "<PARAM ID=\"Spr_HiP\" ValueMidi=\"1\"/><param ID=\"Spr_HiP\" ValueMidi=\"2\"/>"
                      "<OTHER ID=\"Spr_Dcy\" ValueMidi=\"3\"/></qzrpreset>";
    // Program 1 first, so an ignored element leaves Spr_Dcy at program 1's table value.
    processor->setCurrentProgram (1);
    restore (framed (juce::String (text)));

    // Tag names match in any case, and of two PROGRAM elements the later one wins.
    EXPECT_EQ (processor->getCurrentProgram(), 5);
    EXPECT_EQ (processor->getCurrentProgramRecordName(), juce::String::repeatedString ("a", 126));
    EXPECT_EQ (integerValue ("Spr_HiP"), 2);
    EXPECT_EQ (integerValue ("Spr_Dcy"), factoryProgramValues (1)[2]) << "an unknown element is ignored";
}

TEST_F (StateTest, AStateWithSomeValuesTakesTheOthersFromTheProgramInForce)
{
    processor->setCurrentProgram (2);
    // This edit is lost: every parameter the state leaves out takes the value from program 2's
    // record.
    parameter ("Dig_Rsz").setValueNotifyingHost (0.0f);   // a live edit, not part of the record
    const auto text = juce::String ("<?xml version=\"1.0\"?><QZRPRESET><PARAM ID=\"Spr_LoP\" ValueMidi=\"5\"/></QZRPRESET>");
    restore (framed (text));

    auto expected = factoryProgramValues (2);
    expected[0] = 5;
    EXPECT_EQ (integerValues(), expected);
    // With no PROGRAM element, both the program index and the record name stay as they were.
    EXPECT_EQ (processor->getCurrentProgram(), 2) << "no PROGRAM element: the index stays";
    EXPECT_EQ (processor->getCurrentProgramRecordName(), "Large Hall") << "and so does the name";
}

TEST_F (StateTest, ValuesAreWrittenIntoTheProgramInForceById)
{
    // A program whose entries run in reverse order, as a foreign program file may have them.
    ProgramRecord reversed = processor->getBankRecord (3);
    for (int i = 0; i < numParameters; ++i)
        reversed.entries[19 - i] = processor->getBankRecord (3).entries[i];
    processor->applyProgramRecord (reversed);

    const auto text = juce::String ("<?xml version=\"1.0\"?><QZRPRESET><PROGRAM NAME=\"Plate\" NUMBER=\"0\"/>"
                                    "<PARAM ID=\"Spr_LoP\" ValueMidi=\"5\"/></QZRPRESET>");
    // NUMBER 0 sets the index but does not bring factory program 0's values; values are matched to
    // the record's entries by ID, so only Spr_LoP changes, to 5.
    restore (framed (text));

    auto expected = factoryProgramValues (3);
    expected[0] = 5;
    EXPECT_EQ (integerValues(), expected);
    EXPECT_EQ (integerValue ("Routing"), 1) << "entry 0 of this record is Routing's, and keeps its value";
}
