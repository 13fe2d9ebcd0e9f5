// The MIDI-learn menu of the knobs: its contents, what each choice does to the real
// processor's MIDI map, MIDI learn with controllers in processed blocks, and MIDI map
// files. The menu's modal calls are answered by a stand-in, except in the last tests,
// which open the framework's own menu and boxes in a real window.

#include "PromptsStandIn.h"
#include "menus/CContextMenu.h"
#include "widgets/FilmstripSlider.h"

#include "TemporaryHome.h"
#include "UiTestSupport.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace lorvaneq;

using MidiMapEntries = std::array<MidiMapEntry, numParameters>;

// Prints an entry for googletest as, for example, "{cc 7, channel 3, 100..20}", so that a failed
// comparison of entries or whole maps shows the values.
inline void PrintTo (const MidiMapEntry& entry, std::ostream* stream)
{
    *stream << "{cc " << entry.cc << ", channel " << entry.channel << ", " << entry.minValue << ".." << entry.maxValue << "}";
}

namespace
{
    using namespace uitest;

    //==============================================================================
    // One row of a menu as a user sees it.
    struct MenuRow
    {
        // Taken from the item's flags in rowsOf. A section header is "header" even if another flag
        // is set too.
        std::string kind;   // "header", "separator", "item" or "submenu"
        std::string text;
        // The item's ID. Headers, separators and submenus built by the helpers below expect 0.
        int id = 0;
        bool ticked = false;
        // The item's colour as ARGB. The helpers expect 0 for every row that is not built with
        // coloured().
        juce::uint32 colour = 0;
        bool enabled = true;

        // Compares all six fields, so an EXPECT_EQ on whole row lists fails on any difference,
        // down to a colour or a disabled row.
        bool operator== (const MenuRow& other) const
        {
            return kind == other.kind && text == other.text && id == other.id && ticked == other.ticked
                && colour == other.colour && enabled == other.enabled;
        }
    };

    // Lets googletest print a row as, for example, `item "Start MIDI Learn" id 1 colour
    // 0xffee1100`. The attribute keeps the compiler quiet when only googletest's printing uses it.
    [[maybe_unused]] void PrintTo (const MenuRow& row, std::ostream* stream)
    {
        *stream << row.kind << " \"" << row.text << "\" id " << row.id << (row.ticked ? " ticked" : "")
                << " colour 0x" << std::hex << row.colour << std::dec << (row.enabled ? "" : " disabled");
    }

    // Builds one row per top-level item, in menu order. The iterator is built without its
    // recursive flag, so a submenu shows up as a single "submenu" row and its contents are read
    // through submenuAt.
    std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuRow> rows;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // Checks run in order: a section header wins over a separator, and a separator over a
            // submenu. Anything else counts as a plain item.
            const auto kind = item.isSectionHeader ? "header" : item.isSeparator ? "separator"
                            : item.subMenu != nullptr ? "submenu" : "item";
            // The braces fill the fields in declaration order: kind, text, id, ticked, colour,
            // enabled.
            rows.push_back ({ kind, item.text.toStdString(), item.itemID, item.isTicked, item.colour.getARGB(), item.isEnabled });
        }
        return rows;
    }

    // The submenu shown in row `row` of the menu.
    const juce::PopupMenu& submenuAt (const juce::PopupMenu& menu, size_t row)
    {
        // The row number is zero-based. Row 4 needs five next() calls; in expectedRows it is the
        // "MIDI CC" submenu, after the header, a separator, "Start MIDI Learn" and another
        // separator.
        juce::PopupMenu::MenuItemIterator it (menu);
        for (size_t i = 0; i <= row; ++i)
            EXPECT_TRUE (it.next());
        // Both expectations report a missing row or submenu as a test failure, without stopping
        // the test.
        EXPECT_NE (it.getItem().subMenu, nullptr);
        return *it.getItem().subMenu;
    }

    // Gives the IDs of the ticked rows in menu order, or an empty list when no row is ticked.
    std::vector<int> tickedIds (const juce::PopupMenu& menu)
    {
        std::vector<int> ids;
        for (const auto& row : rowsOf (menu))
            if (row.ticked)
                ids.push_back (row.id);
        return ids;
    }

    // The fields these helpers leave out keep their defaults: id 0, not ticked, colour 0, enabled.
    MenuRow header (std::string text)    { return { "header", std::move (text) }; }
    MenuRow separator()                  { return { "separator", "" }; }
    MenuRow submenu (std::string text)   { return { "submenu", std::move (text) }; }
    MenuRow coloured (std::string text, int id, juce::uint32 colour) { return { "item", std::move (text), id, false, colour }; }

    // The menu's rows around the four submenu titles.
    std::vector<MenuRow> expectedRows (std::string name, std::string cc, std::string channel, std::string minimum, std::string maximum)
    {
        // Seventeen rows in all, with the four submenus at rows 4 to 7. That is why the tests ask
        // submenuAt for rows 4, 5, 6 and 7.
        return { header (std::move (name)), separator(),
                 coloured ("Start MIDI Learn", 1, 0xffee1100), separator(),
                 submenu ("MIDI CC (" + cc + ")"), submenu ("MIDI Channel (" + channel + ")"),
                 submenu ("Min. Value (" + minimum + ")"), submenu ("Max. Value (" + maximum + ")"), separator(),
                 coloured ("Unassign this parameter", 1001, 0xff999900), coloured ("Assign default values", 1002, 0xff999900), separator(),
                 coloured ("Unassign all parameters", 1003, 0xff999900), coloured ("Assign all to default", 1004, 0xff999900), separator(),
                 coloured ("Load MIDI Map from file", 1005, 0xff999900), coloured ("Save MIDI Map to file", 1006, 0xff999900) };
    }

    // An entry per parameter that no case of these tests uses, so that every change shows.
    MidiMapEntry startingEntry (int index) { return { index + 50, 1 + index % 16, index, 127 - index }; }

    //==============================================================================
    class CContextMenuTest : public ::testing::Test
    {
    protected:
        // Seeds the real processor's map with startingEntry values before any test runs. A choice
        // that writes a default-looking entry therefore still shows as a change.
        CContextMenuTest()
        {
            for (int i = 0; i < numParameters; ++i)
                processor->setMidiMapEntry (i, startingEntry (i));
        }

        // Reads the whole map back, so one EXPECT_EQ checks that no other parameter's entry was
        // touched.
        MidiMapEntries entries() const
        {
            MidiMapEntries result;
            for (int i = 0; i < numParameters; ++i)
                result[(size_t) i] = processor->getMidiMapEntry (i);
            return result;
        }

        // The map as the constructor left it, which every test expects when nothing should have
        // changed.
        static MidiMapEntries startingEntries()
        {
            MidiMapEntries result;
            for (int i = 0; i < numParameters; ++i)
                result[(size_t) i] = startingEntry (i);
            return result;
        }

        // One block with these control changes; the MIDI the processor sends back.
        std::vector<std::vector<int>> processBlockWith (std::initializer_list<juce::MidiMessage> messages)
        {
            // A silent stereo block of 64 samples, the block size the learning tests pass to
            // prepareToPlay.
            juce::AudioBuffer<float> buffer (2, 64);
            buffer.clear();
            juce::MidiBuffer midi;
            // Every message is placed at sample 0, in the order given.
            for (const auto& message : messages)
                midi.addEvent (message, 0);

            {
                // processBlock runs under the processor's callback lock, as JUCE's audio player
                // runs it. The scope releases the lock before the output is read.
                const juce::ScopedLock lock (processor->getCallbackLock());
                processor->processBlock (buffer, midi);
            }

            // processBlock leaves its output in the same buffer. Each event becomes its raw bytes.
            // For example, controller 74 at 127 on channel 3 gives {0xB2, 74, 127}, because the
            // status byte is 0xB0 plus the channel minus one.
            std::vector<std::vector<int>> sent;
            for (const auto metadata : midi)
                sent.emplace_back (metadata.data, metadata.data + metadata.numBytes);
            return sent;
        }

        // New answers and records, in force from now on.
        void freshPrompts()
        {
            prompts.reset();
            prompts = std::make_unique<PromptsStandIn>();
        }

        // Runs action inside the modal call that comes after `calls` others.
        void duringModalCall (int calls, std::function<void()> action)
        {
            if (calls == 0)
                prompts->duringNextModalLoop = std::move (action);
            else
                prompts->duringNextModalLoop = [this, calls, action] { duringModalCall (calls - 1, action); };
        }

        // Declared first, so the temporary home exists before the processor is made and is
        // destroyed after everything else.
        const TemporaryHome home { true };
        // Members are destroyed in reverse order, so the menu goes first, then the prompts, then
        // the processor. The menu never outlives the processor it points to.
        std::unique_ptr<LorvaneqAudioProcessor> processor = std::make_unique<LorvaneqAudioProcessor>();
        std::unique_ptr<PromptsStandIn> prompts = std::make_unique<PromptsStandIn>();
        std::unique_ptr<CContextMenu> menu = std::make_unique<CContextMenu> (processor.get());
    };

    //==============================================================================
    TEST_F (CContextMenuTest, AnUnmappedParameterShowsNoControllerAndTheDefaultRange)
    {
        // Parameter 0's entry uses cc -1 and channel 0. The menu shows these as "Not assigned" and
        // "OMNI", and the range as 0 to 127.
        const auto built = CContextMenu::buildMidiLearnMenu (0, { -1, 0, 0, 127 });
        EXPECT_EQ (rowsOf (built), expectedRows ("Spring Low Pass", "Not assigned", "OMNI", "0", "127"));

        // The submenu IDs are 200 + controller, 400 + channel, 600 + minimum and 800 + maximum. An
        // unassigned controller ticks nothing, while channel 0 ticks 400, minimum 0 ticks 600 and
        // maximum 127 ticks 927.
        EXPECT_EQ (tickedIds (submenuAt (built, 4)), std::vector<int> {}) << "no controller";
        EXPECT_EQ (tickedIds (submenuAt (built, 5)), std::vector<int> { 400 }) << "OMNI";
        EXPECT_EQ (tickedIds (submenuAt (built, 6)), std::vector<int> { 600 });
        EXPECT_EQ (tickedIds (submenuAt (built, 7)), std::vector<int> { 927 });
    }

    TEST_F (CContextMenuTest, AMappedParameterShowsItsEntryAndTicksItsValues)
    {
        // An inverted range is shown as it is.
        const auto built = CContextMenu::buildMidiLearnMenu (19, { 7, 3, 100, 20 });
        // Parameter 19's menu is headed "Effect Routing". The minimum 100 and maximum 20 are shown
        // as given.
        EXPECT_EQ (rowsOf (built), expectedRows ("Effect Routing", "7", "3", "100", "20"));

        // Worked from the entry {7, 3, 100, 20}: 200+7=207, 400+3=403, 600+100=700, 800+20=820.
        EXPECT_EQ (tickedIds (submenuAt (built, 4)), std::vector<int> { 207 });
        EXPECT_EQ (tickedIds (submenuAt (built, 5)), std::vector<int> { 403 });
        EXPECT_EQ (tickedIds (submenuAt (built, 6)), std::vector<int> { 700 });
        EXPECT_EQ (tickedIds (submenuAt (built, 7)), std::vector<int> { 820 });

        // The ends of the ranges: controller 127, controller 0 shown as "0" rather than "Not
        // assigned", and channel 16.
        EXPECT_EQ (rowsOf (CContextMenu::buildMidiLearnMenu (11, { 127, 16, 0, 0 }))[4].text, "MIDI CC (127)");
        EXPECT_EQ (rowsOf (CContextMenu::buildMidiLearnMenu (11, { 0, 16, 0, 0 }))[4].text, "MIDI CC (0)");
        EXPECT_EQ (rowsOf (CContextMenu::buildMidiLearnMenu (11, { 0, 16, 0, 0 }))[5].text, "MIDI Channel (16)");
    }

    TEST_F (CContextMenuTest, SubmenusListEveryValueWithItsId)
    {
        // Channel 0 ticks OMNI. Only minimum 5 and maximum 6 are ticked in their lists.
        const auto built = CContextMenu::buildMidiLearnMenu (2, { 74, 0, 5, 6 });

        // Seventeen channel rows: OMNI with ID 400 first and ticked, then channels 1 to 16 with
        // IDs 401 to 416. None of them has a colour.
        std::vector<MenuRow> channels { { "item", "OMNI", 400, true } };
        std::vector<MenuRow> minimums, maximums;
        for (int channel = 1; channel <= 16; ++channel)
            channels.push_back ({ "item", std::to_string (channel), 400 + channel });
        // The minimum and maximum lists each have 128 rows, values 0 to 127, with IDs 600 to 727
        // and 800 to 927.
        for (int value = 0; value < 128; ++value)
        {
            minimums.push_back ({ "item", std::to_string (value), 600 + value, value == 5 });
            maximums.push_back ({ "item", std::to_string (value), 800 + value, value == 6 });
        }

        EXPECT_EQ (rowsOf (submenuAt (built, 5)), channels);
        EXPECT_EQ (rowsOf (submenuAt (built, 6)), minimums);
        EXPECT_EQ (rowsOf (submenuAt (built, 7)), maximums);
    }

    TEST_F (CContextMenuTest, EveryControllerIsNamedOrNumbered)
    {
        // The controller submenu has 128 rows with IDs 200 to 327, and only controller 7 ticked.
        const auto controllers = rowsOf (submenuAt (CContextMenu::buildMidiLearnMenu (0, { 7, 0, 0, 127 }), 4));
        ASSERT_EQ (controllers.size(), 128u);

        int unnamed = 0;
        for (int c = 0; c < 128; ++c)
        {
            SCOPED_TRACE (c);
            const auto& row = controllers[(size_t) c];
            EXPECT_EQ (row.id, 200 + c);
            EXPECT_EQ (row.ticked, c == 7);
            EXPECT_TRUE (row.enabled);

            // The framework's name after the number and a blank; an unnamed one ends in the blank.
            const char* name = juce::MidiMessage::getControllerName (c);
            // The expected text is built from JUCE's controller names, so the test follows the
            // framework rather than a copy of its table.
            EXPECT_EQ (row.text, std::to_string (c) + " " + (name != nullptr ? name : ""));
            unnamed += name == nullptr ? 1 : 0;
        }

        // Guards against the loop passing vacuously when every name is empty or every name is
        // present.
        EXPECT_GT (unnamed, 10) << "the framework leaves many controllers unnamed";
        EXPECT_EQ (controllers[3].text, "3 ");
        EXPECT_EQ (controllers[7].text, "7 Volume (coarse)");
        EXPECT_EQ (controllers[127].text, "127 Poly Operation");
    }

    //==============================================================================
    TEST_F (CContextMenuTest, EachChoiceChangesExactlyTheEntriesItNames)
    {
        // Parameter 5's menu is headed "Spring Timbre", as checked below. Its starting entry is
        // {55, 6, 5, 122}.
        constexpr int n = 5;   // the parameter whose menu is open
        // The entry that the reset and default choices are expected to write.
        const MidiMapEntry unassigned { -1, 0, 0, 127 };

        // Each case gives the menu answer (ID 0 means dismissed), the YES/NO answers queued, the
        // title of the question expected if any, and the change expected in the map.
        const struct
        {
            const char* name;
            int id;
            std::deque<bool> answers;
            const char* question;   // title of the question asked, if any
            std::function<void (MidiMapEntries&)> change;
        } cases[] = {
            { "dismissed", 0, {}, nullptr, [] (MidiMapEntries&) {} },
            { "controller 0", 200, {}, nullptr, [] (MidiMapEntries& e) { e[n].cc = 0; } },
            { "controller 127", 327, {}, nullptr, [] (MidiMapEntries& e) { e[n].cc = 127; } },
            { "channel OMNI", 400, {}, nullptr, [] (MidiMapEntries& e) { e[n].channel = 0; } },
            { "channel 16", 416, {}, nullptr, [] (MidiMapEntries& e) { e[n].channel = 16; } },
            { "minimum 0", 600, {}, nullptr, [] (MidiMapEntries& e) { e[n].minValue = 0; } },
            { "minimum 127, above the maximum", 727, {}, nullptr, [] (MidiMapEntries& e) { e[n].minValue = 127; } },
            { "maximum 0", 800, {}, nullptr, [] (MidiMapEntries& e) { e[n].maxValue = 0; } },
            { "maximum 127", 927, {}, nullptr, [] (MidiMapEntries& e) { e[n].maxValue = 127; } },
            { "unassign, YES", 1001, { true }, "Reset parameter?", [&] (MidiMapEntries& e) { e[n] = unassigned; } },
            { "unassign, NO", 1001, { false }, "Reset parameter?", [] (MidiMapEntries&) {} },
            { "default, YES", 1002, { true }, "Assign default values?", [&] (MidiMapEntries& e) { e[n] = unassigned; } },
            { "default, NO", 1002, { false }, "Assign default values?", [] (MidiMapEntries&) {} },
            { "unassign all, YES", 1003, { true }, "Reset whole map?", [&] (MidiMapEntries& e) { e.fill (unassigned); } },
            { "unassign all, NO", 1003, { false }, "Reset whole map?", [] (MidiMapEntries&) {} },
            { "all default, YES", 1004, { true }, "Revert to default?", [&] (MidiMapEntries& e) { e.fill (unassigned); } },
            { "all default, NO", 1004, { false }, "Revert to default?", [] (MidiMapEntries&) {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            for (int i = 0; i < numParameters; ++i)
                processor->setMidiMapEntry (i, startingEntry (i));
            freshPrompts();
            // "minimum 127" lands above the starting maximum of 122. The expected map shows that
            // it is stored anyway.
            prompts->menuAnswers = { c.id };
            prompts->questionAnswers = c.answers;

            menu->showMidiLearnMenu (n);

            auto expected = startingEntries();
            c.change (expected);
            // The expected map is the starting one with only this case's change, so an extra write
            // to any entry fails the case.
            EXPECT_EQ (entries(), expected);
            ASSERT_EQ (prompts->menusShown, 1);
            EXPECT_EQ (rowsOf (prompts->lastMenu)[0].text, "Spring Timbre");
            ASSERT_EQ (prompts->questions.size(), c.question != nullptr ? 1u : 0u);
            if (c.question != nullptr)
            {
                EXPECT_EQ (prompts->questions[0].title, c.question);
                EXPECT_EQ (prompts->questions[0].icon, juce::MessageBoxIconType::QuestionIcon);
                EXPECT_EQ (prompts->questions[0].firstButton, "YES");
                EXPECT_EQ (prompts->questions[0].secondButton, "NO");
            }
            EXPECT_TRUE (prompts->messageBoxes.empty());
            EXPECT_TRUE (prompts->fileChoices.empty());
            // No choice, not even a confirmed reset, leaves MIDI learn running.
            EXPECT_EQ (processor->getMidiLearnParameter(), -1);
        }
    }

    TEST_F (CContextMenuTest, QuestionsSayWhatTheyWillDo)
    {
        const std::pair<int, const char*> questions[] = {
            { 1001, "Are you sure you want to reset this parameter?" },
            { 1002, "Are you sure you want to restore this parameter to its default values?" },
            { 1003, "Are you sure you want to reset all parameters?" },
            { 1004, "Are you sure you want to revert all parameters to their default values?" },
        };

        for (const auto& [id, message] : questions)
        {
            // No question answer is queued here; only the wording of the one question asked is
            // checked.
            freshPrompts();
            prompts->menuAnswers = { id };
            menu->showMidiLearnMenu (0);
            ASSERT_EQ (prompts->questions.size(), 1u);
            EXPECT_EQ (prompts->questions[0].message, message);
        }
    }

    //==============================================================================
    TEST_F (CContextMenuTest, LearningThroughTheMenuMapsAControllerFromABlockAndEchoesIt)
    {
        // The sample rate and block size match the blocks that processBlockWith sends.
        processor->prepareToPlay (48000.0, 64);
        // Without this first block, those echoes would mix into `sent` below.
        processBlockWith ({});   // the echoes of the first program's values go out here

        // "OK, Done." keeps the learned controller and channel; "Abort" restores the entry.
        for (const bool done : { true, false })
        {
            SCOPED_TRACE (done ? "OK, Done." : "Abort");
            // Parameter 11 is made unassigned each round, so the Abort round can show that it is
            // restored to exactly this.
            processor->setMidiMapEntry (11, { -1, 0, 0, 127 });
            freshPrompts();
            prompts->menuAnswers = { CContextMenu::startMidiLearnId };
            // true answers with the first button, "OK, Done.", and false with the second, "Abort".
            prompts->questionAnswers = { done };

            std::vector<std::vector<int>> sent;
            // The menu is modal call 0 and the learn box call 1, so this block is processed while
            // the box is open and learning is on.
            duringModalCall (1, [&]
            {
                EXPECT_EQ (processor->getMidiLearnParameter(), 11);
                // JUCE's channels start at 1, so channel 3 goes out with status byte 0xB2.
                sent = processBlockWith ({ juce::MidiMessage::controllerEvent (3, 74, 127) });
            });

            menu->showMidiLearnMenu (11);

            // The parameter followed the very controller that taught it, and echoed it back
            // on the learned controller and channel in the same block.
            EXPECT_EQ (processor->getWejParameter (11).getIntegerValue(), 127);
            EXPECT_EQ (sent, (std::vector<std::vector<int>> { { 0xB2, 74, 127 } }));

            ASSERT_EQ (prompts->questions.size(), 1u);
            const auto& box = prompts->questions[0];
            EXPECT_EQ (box.icon, juce::MessageBoxIconType::InfoIcon);
            EXPECT_EQ (box.title, "MIDI Learn");
            EXPECT_EQ (box.message, "Move any controller on your MIDI device. Close this window when you're done.");
            EXPECT_EQ (box.firstButton, "OK, Done.");
            EXPECT_EQ (box.secondButton, "Abort");

            // Learning has ended after the box either way. "OK, Done." keeps controller 74 on
            // channel 3 with the range left at 0 to 127.
            EXPECT_EQ (processor->getMidiLearnParameter(), -1);
            EXPECT_EQ (processor->getMidiMapEntry (11), (done ? MidiMapEntry { 74, 3, 0, 127 } : MidiMapEntry { -1, 0, 0, 127 }));

            // Once learning is over, the map is what drives the parameter.
            processor->getWejParameter (11).setValue (0.0f);
            // With the entry kept, the same message drives the parameter to 127 and is echoed.
            // With the entry restored to unassigned, the parameter stays at 0 and nothing is sent.
            const auto after = processBlockWith ({ juce::MidiMessage::controllerEvent (3, 74, 127) });
            EXPECT_EQ (processor->getWejParameter (11).getIntegerValue(), done ? 127 : 0);
            const std::vector<std::vector<int>> mappedEcho { { 0xB2, 74, 127 } };
            EXPECT_EQ (after, done ? mappedEcho : std::vector<std::vector<int>> {});
        }
    }

    TEST_F (CContextMenuTest, LearningWithNoControllerMovedLeavesTheEntry)
    {
        // The box closes with "OK, Done." but no block was processed, so nothing was learned.
        prompts->menuAnswers = { CContextMenu::startMidiLearnId };
        prompts->questionAnswers = { true };
        menu->showMidiLearnMenu (4);
        EXPECT_EQ (entries(), startingEntries());
        EXPECT_EQ (processor->getMidiLearnParameter(), -1);
    }

    //==============================================================================
    TEST_F (CContextMenuTest, ASavedMapLoadsBackEqual)
    {
        // Exactly the name picked: no extension is added.
        const auto file = home.folder.getChildFile ("Documents").getChildFile ("my map");
        // The first menu answer is consumed by this call.
        prompts->menuAnswers = { CContextMenu::saveMapId };
        prompts->fileAnswers = { file };
        menu->showMidiLearnMenu (0);

        ASSERT_EQ (prompts->fileChoices.size(), 1u);
        EXPECT_EQ (prompts->fileChoices[0].title, "Save as...");
        // The chooser starts at "MidiMap.xml" in the working directory, not in the chosen folder.
        EXPECT_EQ (prompts->fileChoices[0].start, juce::File::getCurrentWorkingDirectory().getChildFile ("MidiMap.xml"));
        EXPECT_EQ (prompts->fileChoices[0].flags, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                                   | juce::FileBrowserComponent::warnAboutOverwriting);
        // This checks the same flags as a number: 2 + 4 + 128 for saveMode, canSelectFiles and
        // warnAboutOverwriting.
        EXPECT_EQ (prompts->fileChoices[0].flags, 134);
        EXPECT_EQ (prompts->fileChoices[0].filePattern, "*");
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_TRUE (prompts->messageBoxes.empty());

        // Reset the whole map, then load the file back.
        freshPrompts();
        // The answers are consumed in order, one menu answer per call: the first call resets the
        // whole map after a YES, and the second loads the file.
        prompts->menuAnswers = { CContextMenu::unassignAllId, CContextMenu::loadMapId };
        prompts->questionAnswers = { true };
        prompts->fileAnswers = { file };
        menu->showMidiLearnMenu (0);
        // Shows that the reset changed the map, so the equality after loading proves that the load
        // restored it.
        EXPECT_NE (entries(), startingEntries());
        menu->showMidiLearnMenu (0);

        EXPECT_EQ (entries(), startingEntries());
        ASSERT_EQ (prompts->fileChoices.size(), 1u);
        EXPECT_EQ (prompts->fileChoices[0].title, "Open file...");
        EXPECT_EQ (prompts->fileChoices[0].start, juce::File::getCurrentWorkingDirectory());
        // The load chooser's flags, also compared as a number.
        EXPECT_EQ (prompts->fileChoices[0].flags, 5);
        EXPECT_EQ (prompts->fileChoices[0].filePattern, "*");
        EXPECT_TRUE (prompts->messageBoxes.empty());
    }

    TEST_F (CContextMenuTest, AFileThatIsNotAMapWarnsAndLeavesTheMap)
    {
        // Three files that are not maps (plain text, a settings document, and a map cut off inside
        // a tag), plus a file that does not exist. Each gets the same warning.
        const auto folder = home.folder.getChildFile ("Documents");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        ASSERT_TRUE (folder.getChildFile ("text.xml").replaceWithText ("just some text"));
        ASSERT_TRUE (folder.getChildFile ("settings.xml").replaceWithText ("<QZRSETTINGS><SETTING ID=\"glb_stt\" Value=\"0\"/></QZRSETTINGS>"));
        ASSERT_TRUE (folder.getChildFile ("cut.xml").replaceWithText ("<QZRMIDIMAP><PARAM ID=\"Spr_LoP\" CC=\"1\""));

        for (const auto* name : { "text.xml", "settings.xml", "cut.xml", "missing.xml" })
        {
            SCOPED_TRACE (name);
            freshPrompts();
            prompts->fileAnswers = { folder.getChildFile (name) };
            // Called directly rather than through the menu, so only the chooser's answer is
            // queued.
            menu->loadMidiMapFromFile();

            EXPECT_EQ (entries(), startingEntries());
            ASSERT_EQ (prompts->messageBoxes.size(), 1u);
            EXPECT_EQ (prompts->messageBoxes[0].icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (prompts->messageBoxes[0].title, "MIDI Map");
            EXPECT_EQ (prompts->messageBoxes[0].message, "This file does not contain a valid MIDI map");
            EXPECT_EQ (prompts->messageBoxes[0].firstButton, "Ouch...");
        }

        // A cancelled chooser says nothing.
        freshPrompts();
        menu->loadMidiMapFromFile();
        EXPECT_EQ (prompts->fileChoices.size(), 1u);
        EXPECT_TRUE (prompts->messageBoxes.empty());
        EXPECT_EQ (entries(), startingEntries());
    }

    TEST_F (CContextMenuTest, ASaveThatFailsSaysSo)
    {
        // A folder stands where the file should go.
        const auto taken = home.folder.getChildFile ("Documents/taken.xml");
        // A directory takes the file's name, so the save cannot write the file.
        ASSERT_TRUE (taken.createDirectory().wasOk());
        prompts->fileAnswers = { taken };
        menu->saveMidiMapToFile();

        ASSERT_EQ (prompts->messageBoxes.size(), 1u);
        EXPECT_EQ (prompts->messageBoxes[0].icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (prompts->messageBoxes[0].title, "MIDI Map");
        EXPECT_TRUE (prompts->messageBoxes[0].message.startsWith ("The MIDI map could not be saved"));
        // The warning names the full path that failed, and the directory is left in place.
        EXPECT_TRUE (prompts->messageBoxes[0].message.contains (taken.getFullPathName()));
        EXPECT_TRUE (taken.isDirectory());

        // A cancelled chooser writes and says nothing.
        freshPrompts();
        // No file answer is queued, so the chooser is cancelled.
        menu->saveMidiMapToFile();
        EXPECT_TRUE (prompts->messageBoxes.empty());
    }

    //==============================================================================
    // The knobs as the editor sets them up: parameter id as component ID, the menu as a
    // mouse listener of each, in a real window.
    class CContextMenuWindowTest : public CContextMenuTest
    {
    protected:
        void SetUp() override
        {
            // Real windows need an X display. Without one, every test of this fixture is skipped
            // rather than failed.
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs an X display (tools/test.sh runs the tests under Xvfb)";

            // Four knobs, 100 pixels apart along x, each reporting its mouse events to the menu
            // object the way the editor's knobs do.
            for (size_t i = 0; i < knobs.size(); ++i)
            {
                auto& knob = knobs[i];
                knob = std::make_unique<FilmstripSlider>();
                knob->setComponentID (knobIds[i]);
                knob->setBounds (100 + (int) i * 100, 100, 60, 60);
                knob->addMouseListener (menu.get(), false);
                editor.addAndMakeVisible (*knob);
            }
            // The menu is still expected from this disabled knob: the test below opens "Effect
            // Routing" from it.
            knobs[2]->setEnabled (false);   // the routing LEDs cannot be dragged
            editor.showOnDesktop();
        }

        void TearDown() override
        {
            // Runs pending messages before the fixture's members are destroyed.
            pumpMessages();
        }

        // A click with the given button, sent through the window's peer.
        static void clickWith (juce::Component& target, juce::ModifierKeys::Flags button)
        {
            // Presses and releases at the knob's centre, in its own coordinates.
            const auto centre = target.getLocalBounds().getCentre();
            pressMouse (target, centre, button);
            releaseMouse (target, centre);
        }

        // "Spr_lop" differs from "Spr_LoP" only in letter case, and the test expects it to name no
        // parameter.
        static constexpr const char* knobIds[] { "Spr_LoP", "Dig_Rsz", "Routing", "Spr_lop" };
        EditorStandIn editor;
        // Declared after the editor, so the knobs are destroyed first, while the editor still
        // exists. The base class's menu outlives both.
        std::array<std::unique_ptr<FilmstripSlider>, 4> knobs;
    };

    TEST_F (CContextMenuWindowTest, ARightClickOpensTheMenuOfTheKnobsParameter)
    {
        clickWith (*knobs[0], juce::ModifierKeys::leftButtonModifier);
        EXPECT_EQ (prompts->menusShown, 0) << "a left click opens nothing";

        clickWith (*knobs[3], juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ (prompts->menusShown, 0) << "a component ID that names no parameter";

        const std::pair<size_t, const char*> opened[] = { { 0, "Spring Low Pass" }, { 1, "Digital Room Size" }, { 2, "Effect Routing" } };
        for (const auto& [knob, title] : opened)
        {
            freshPrompts();
            clickWith (*knobs[knob], juce::ModifierKeys::rightButtonModifier);
            ASSERT_EQ (prompts->menusShown, 1);
            EXPECT_EQ (rowsOf (prompts->lastMenu)[0].text, title);
        }

        // And the choice applies to that parameter.
        freshPrompts();
        // ID 221 picks controller 21. Knob 1, "Dig_Rsz", is parameter 16, so only entry 16's
        // controller changes.
        prompts->menuAnswers = { 200 + 21 };
        clickWith (*knobs[1], juce::ModifierKeys::rightButtonModifier);
        auto expected = startingEntries();
        expected[16].cc = 21;
        EXPECT_EQ (entries(), expected);
    }

    TEST_F (CContextMenuWindowTest, NothingHappensWhenTheEditorOrTheKnobWentDuringAModalLoop)
    {
        const struct
        {
            const char* name;
            std::deque<int> menuAnswers;
            std::deque<bool> questionAnswers;
            std::deque<juce::File> fileAnswers;
            // 0 means the loss happens during the menu. 1 means it happens during the question or
            // chooser that follows the menu.
            int modalCallsBeforeTheLoss;   // the loss happens during the call after these
        } cases[] = {
            { "menu", { 200 }, {}, {}, 0 },
            { "question", { CContextMenu::unassignAllId }, { true }, {}, 1 },
            { "load chooser", { CContextMenu::loadMapId }, {}, { home.folder.getChildFile ("a map") }, 1 },
            { "save chooser", { CContextMenu::saveMapId }, {}, { home.folder.getChildFile ("a map") }, 1 },
        };

        // A valid map file with another entry for parameter 0.
        ASSERT_TRUE (home.folder.getChildFile ("a map").replaceWithText ("<QZRMIDIMAP><PARAM ID=\"Spr_LoP\" CC=\"9\"/></QZRMIDIMAP>"));

        // The knob alone goes, or the menu object and then the knob go, in the order the editor
        // uses when it closes.
        for (const bool menuGoes : { false, true })
            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (c.name) + (menuGoes ? ", editor closed" : ", knob deleted"));
                // The previous round may have deleted the menu. A new knob is made every round
                // because every round deletes it.
                if (menu == nullptr)
                    menu = std::make_unique<CContextMenu> (processor.get());
                knobs[0] = std::make_unique<FilmstripSlider>();
                knobs[0]->setComponentID ("Spr_LoP");
                knobs[0]->setBounds (100, 100, 60, 60);
                knobs[0]->addMouseListener (menu.get(), false);
                editor.addAndMakeVisible (*knobs[0]);

                freshPrompts();
                prompts->menuAnswers = c.menuAnswers;
                prompts->questionAnswers = c.questionAnswers;
                prompts->fileAnswers = c.fileAnswers;
                auto loss = [&, menuGoes]
                {
                    // The editor deletes its menu object before its knobs.
                    if (menuGoes)
                        menu.reset();
                    knobs[0].reset();
                };
                duringModalCall (c.modalCallsBeforeTheLoss, loss);

                // Saved before the click, so a save that ran despite the loss would show as
                // changed contents.
                const auto before = home.folder.getChildFile ("a map").loadFileAsString();
                clickWith (*knobs[0], juce::ModifierKeys::rightButtonModifier);

                EXPECT_EQ (knobs[0], nullptr) << "the loss happened";
                EXPECT_EQ (entries(), startingEntries());
                EXPECT_EQ (home.folder.getChildFile ("a map").loadFileAsString(), before);
                EXPECT_TRUE (prompts->messageBoxes.empty());
            }
    }

    TEST_F (CContextMenuWindowTest, ClosingTheEditorDuringLearningEndsItAsAborted)
    {
        prompts->menuAnswers = { CContextMenu::startMidiLearnId };
        prompts->questionAnswers = { true };
        duringModalCall (1, [this]
        {
            processBlockWith ({ juce::MidiMessage::controllerEvent (2, 33, 64) });
            // Learning has already written the entry while the box is open, so the result after
            // the box proves that it was restored.
            EXPECT_EQ (processor->getMidiMapEntry (0), (MidiMapEntry { 33, 2, 0, 127 }));
            menu.reset();
            knobs[0].reset();
        });

        clickWith (*knobs[0], juce::ModifierKeys::rightButtonModifier);

        // Learning ends and entry 0 is back to its starting value, as after an Abort.
        EXPECT_EQ (processor->getMidiLearnParameter(), -1);
        EXPECT_EQ (entries(), startingEntries());
    }

    //==============================================================================
    // The framework's own menu and boxes, answered through the keyboard and the modal
    // manager from the message loop, as a user would answer them.
    class FrameworkMenuTest : public CContextMenuWindowTest
    {
    protected:
        void SetUp() override
        {
            prompts.reset();   // the framework's own prompts are in force
            CContextMenuWindowTest::SetUp();
        }

        // Runs `step` from the message loop while a modal loop waits, after `delayMs`.
        static void later (int delayMs, std::function<void()> step)
        {
            // The timer's callback is delivered by the message loop, which a modal loop keeps
            // running, so the step can act on the open menu or box.
            juce::Timer::callAfterDelay (delayMs, std::move (step));
        }

        // The pop-up menu window, when one is open.
        static juce::Component* openMenuWindow()
        {
            // Searches the desktop's windows from the last one added: the first visible window
            // that has a peer, is not an alert box and is narrower than 800 pixels.
            for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
                if (auto* c = juce::Desktop::getInstance().getComponent (i))
                    if (c->isVisible() && dynamic_cast<juce::AlertWindow*> (c) == nullptr && c->getPeer() != nullptr
                        && c->getWidth() < 800)
                        return c;
            return nullptr;
        }

        static juce::AlertWindow* openAlertWindow()
        {
            // Null when no modal component is open, or when the modal one is not an alert box.
            return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        }
    };

    TEST_F (FrameworkMenuTest, ADismissedMenuChangesNothing)
    {
        // The framework's menu closes itself at once while another program has the display's
        // focus (other test programs share the display): then it is opened again. When the
        // menu closed itself, its dismissing step may still be waiting for the timer on a
        // loaded machine: each attempt waits for its own step, so that no step dismisses
        // the next attempt's menu or outlives the test.
        struct Attempt { bool stepRan = false, sawMenu = false; };
        bool sawMenu = false;
        for (int attempt = 0; attempt < 10 && ! sawMenu; ++attempt)
        {
            // Tries to give the editor the display's focus again before each attempt.
            editor.toFront (true);
            pumpMessages (50);
            // Shared with the step, so a step that runs late writes to its own attempt's record,
            // which stays alive, rather than to the next attempt's.
            const auto current = std::make_shared<Attempt>();
            later (100, [current]
            {
                current->sawMenu = openMenuWindow() != nullptr;
                juce::PopupMenu::dismissAllActiveMenus();
                current->stepRan = true;
            });

            clickWith (*knobs[0], juce::ModifierKeys::rightButtonModifier);
            // Waits for this attempt's step before the next attempt, and fails the test if the
            // step never runs.
            ASSERT_TRUE (pumpMessagesUntil ([&] { return current->stepRan; }));
            sawMenu = current->sawMenu;
        }

        EXPECT_TRUE (sawMenu);
        // Dismissing the menu chose nothing, so the map is the starting one.
        EXPECT_EQ (entries(), startingEntries());
    }

    TEST_F (FrameworkMenuTest, LearnFromTheMenuLearnsWhileTheFrameworksBoxIsOpen)
    {
        processor->prepareToPlay (48000.0, 64);
        processBlockWith ({});

        // "Start MIDI Learn" is chosen; the learn box is the framework's own.
        struct ChoosesLearn : public UserPrompts
        {
            // Only the menu is answered here. The learn box that follows is JUCE's own.
            int showMenu (juce::PopupMenu&) override { return CContextMenu::startMidiLearnId; }
            // Keeps this object in force while it lives, which is for the whole test.
            ScopedUserPrompts inForce { *this };
        } choosesLearn;

        juce::String boxTitle;
        std::vector<std::vector<int>> sent;
        // After 200 ms the learn box is expected to be the modal component.
        later (200, [&]
        {
            auto* box = openAlertWindow();
            ASSERT_NE (box, nullptr);
            boxTitle = box->getName();
            // Channel 5 goes out with status byte 0xB4, and controller 20 at 0 is echoed in the
            // same block.
            sent = processBlockWith ({ juce::MidiMessage::controllerEvent (5, 20, 0) });
            box->exitModalState (1);   // "OK, Done."
        });

        clickWith (*knobs[0], juce::ModifierKeys::rightButtonModifier);

        EXPECT_EQ (boxTitle, "MIDI Learn");
        EXPECT_EQ (sent, (std::vector<std::vector<int>> { { 0xB4, 20, 0 } }));
        // Controller 20 on channel 5 is learned, with the range left at 0 to 127.
        EXPECT_EQ (processor->getMidiMapEntry (0), (MidiMapEntry { 20, 5, 0, 127 }));
        EXPECT_EQ (processor->getMidiLearnParameter(), -1);
    }
}
