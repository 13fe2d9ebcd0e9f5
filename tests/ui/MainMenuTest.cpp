// The main menu's contents and the rules of its file chooser and web pages, without a window.

#include "MakerServer.h"
#include "menus/MainMenu.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lorvaneq;

namespace
{
    // One line of a menu as the user sees it.
    struct Line
    {
        // Kind tells the three sorts of row apart; header and separator rows keep id 0 and colour
        // 0, so only items differ in id and colour.
        enum Kind { header, separator, item };

        Kind kind;
        juce::String text;
        int id = 0;
        juce::uint32 colour = 0;

        // All four fields are compared, so EXPECT_EQ on two vectors of Line fails on any change of
        // order, text, id or colour, not only on a missing row.
        bool operator== (const Line& other) const
        {
            return kind == other.kind && text == other.text && id == other.id && colour == other.colour;
        }
    };

    // gtest calls PrintTo to print a Line in a failure message. The kinds array is indexed by the
    // enum value, so its order must stay the same as Kind's.
    void PrintTo (const Line& line, std::ostream* stream)
    {
        const char* kinds[] = { "header", "separator", "item" };
        *stream << kinds[line.kind] << " \"" << line.text << "\" id " << line.id
                << " colour 0x" << std::hex << line.colour << std::dec;
    }

    // These helpers build the rows of the expected table. Headers and separators get zero id and
    // colour, matching what the loop records for them.
    Line header (const char* text) { return { Line::header, text, 0, 0 }; }
    Line separator()               { return { Line::separator, {}, 0, 0 }; }
    Line item (int id, const char* text, juce::uint32 colour) { return { Line::item, text, id, colour }; }

    constexpr juce::uint32 white = 0xfff0f0f0, green = 0xff11ee00, red = 0xffee1100;
}

TEST (MainMenu, ReadsBackAsTheTableOfItemsSectionsAndColours)
{
    // build() returns a juce::PopupMenu by value, so its contents can be read with an iterator and
    // never need a window.
    const auto menu = mainmenu::build();
    std::vector<Line> lines;

    // MenuItemIterator walks the top-level entries in display order. The per-item checks below
    // require that no item has a submenu, so no row can be hidden one level down.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& entry = it.getItem();

        // Separators and headers are recorded and skipped before the per-item checks, which apply
        // only to selectable items.
        if (entry.isSeparator)
        {
            lines.push_back (separator());
            continue;
        }

        if (entry.isSectionHeader)
        {
            lines.push_back (header (entry.text.toRawUTF8()));
            continue;
        }

        lines.push_back (item (entry.itemID, entry.text.toRawUTF8(), entry.colour.getARGB()));

        // The trace puts the item's text into any failure from the checks below, which would
        // otherwise not say which row broke.
        SCOPED_TRACE (entry.text);
        // Each item must be enabled, unticked and free of image, submenu and shortcut text. A flag
        // added to one item fails here even if the table still matches.
        EXPECT_TRUE (entry.isEnabled);
        EXPECT_FALSE (entry.isTicked);
        EXPECT_EQ (entry.image, nullptr);
        EXPECT_EQ (entry.subMenu, nullptr);
        EXPECT_FALSE (entry.shortcutKeyDescription.isNotEmpty());
    }

    // Ids run from 1 to 15 in display order across the sections. Every section after the first is
    // preceded by a separator. The table is compared whole, so inserting an item means renumbering
    // every later row.
    const std::vector<Line> expected {
        header ("PROGRAM FILES"),
        item (1, "Import Program", white),
        item (2, "Export Program", white),
        separator(),
        header ("BANK FILES"),
        item (3, "Import Bank", white),
        item (4, "Export Bank", white),
        separator(),
        header ("PROGRAM FUNCTIONS"),
        item (5, "UNDO Editing", green),
        item (6, "Reset Program", red),
        item (7, "Copy to clipboard", white),
        item (8, "Paste from clipboard", white),
        separator(),
        header ("BANK FUNCTIONS"),
        item (9, "Reset Whole Bank", red),
        item (10, "Reload Factory Bank", white),
        separator(),
        header ("OTHER"),
        item (11, "Global Settings", white),
        item (12, "User's Manual", white),
        item (13, "Support & F.A.Q.", white),
        item (14, "Check for updates", white),
        item (15, "About", white),
    };

    EXPECT_EQ (lines, expected);
}

TEST (MainMenu, FileChooserTitlesPatternsAndFlags)
{
    // Flags depend only on the direction and the extension only on the file kind; the four cases
    // cover every combination of the two.
    struct Case { bool forLoading, isProgram; const char* title; const char* extension; int flags; };

    for (const auto& c : { Case { true,  true,  "Import Program File...", ".QZRProgram", 133 },
                           Case { false, true,  "Export Program File...", ".QZRProgram", 134 },
                           Case { true,  false, "Import Bank File...",    ".QZRBank",    133 },
                           Case { false, false, "Export Bank File...",    ".QZRBank",    134 } })
    {
        SCOPED_TRACE (c.title);
        EXPECT_EQ (mainmenu::chooserTitle (c.forLoading, c.isProgram), c.title);
        EXPECT_STREQ (mainmenu::fileKind (c.isProgram).extension, c.extension);
        EXPECT_EQ (mainmenu::chooserFlags (c.forLoading), c.flags);
    }
}

TEST (MainMenu, ChooserStartsInTheLastFolderAndProposesALegalProgramFileName)
{
    const juce::File folder ("/tmp/presets");
    const auto last = folder.getFullPathName();

    // Every start except a program export is the last folder itself.
    EXPECT_EQ (mainmenu::chooserStart (last, true, true, "Big Hall"), folder);
    EXPECT_EQ (mainmenu::chooserStart (last, true, false, "Big Hall"), folder);
    EXPECT_EQ (mainmenu::chooserStart (last, false, false, "Big Hall"), folder);

    // A program export proposes the name plus the extension inside the folder. An empty name
    // leaves a file named only by the extension.
    EXPECT_EQ (mainmenu::chooserStart (last, false, true, "Big Hall"), folder.getChildFile ("Big Hall.QZRProgram"));
    EXPECT_EQ (mainmenu::chooserStart (last, false, true, ""), folder.getChildFile (".QZRProgram"));

    // Separators and characters no file name may hold are taken out, so the proposal
    // stays in the folder.
    const auto cleaned = mainmenu::chooserStart (last, false, true, "a:b?c/d\\e*<f>|\"g");
    // The parent is checked as well as the name, to show that the slash and backslash did not turn
    // the name into a sub-path.
    EXPECT_EQ (cleaned.getParentDirectory(), folder);
    EXPECT_EQ (cleaned.getFileName(), "abcdefg.QZRProgram");

    // A last folder that is no full path gives the documents folder.
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // An empty or relative last folder falls back to the documents folder, and a program export
    // still proposes its file inside that folder.
    EXPECT_EQ (mainmenu::chooserStart ("", true, true, "x"), documents);
    EXPECT_EQ (mainmenu::chooserStart ("relative/folder", false, true, "x"), documents.getChildFile ("x.QZRProgram"));
}

TEST (MainMenu, ChosenFilesGetTheirExtension)
{
    struct Case { const char* chosen; bool forLoading, isProgram; const char* result; };

    // Import accepts the extension in any case, while export needs its exact case. Any other name
    // gets the extension appended; for example, "Hall.QZRBank" imported as a program becomes
    // "Hall.QZRBank.QZRProgram".
    for (const auto& c : {
             Case { "/tmp/p/Hall.QZRProgram",   true,  true,  "/tmp/p/Hall.QZRProgram" },
             Case { "/tmp/p/Hall",              true,  true,  "/tmp/p/Hall.QZRProgram" },
             Case { "/tmp/p/HALL.QZRPROGRAM",   true,  true,  "/tmp/p/HALL.QZRPROGRAM" },   // any case on import
             Case { "/tmp/p/hall.qzrbank",      true,  false, "/tmp/p/hall.qzrbank" },
             Case { "/tmp/p/Hall.QZRBank",      true,  true,  "/tmp/p/Hall.QZRBank.QZRProgram" },
             Case { "/tmp/p/Mine",              false, false, "/tmp/p/Mine.QZRBank" },
             Case { "/tmp/p/Mine.QZRBank",      false, false, "/tmp/p/Mine.QZRBank" },
             Case { "/tmp/p/mine.qzrbank",      false, false, "/tmp/p/mine.qzrbank.QZRBank" }, // exact on export
             Case { "/tmp/p/Mine.QZRProgram",   false, true,  "/tmp/p/Mine.QZRProgram" },
         })
    {
        SCOPED_TRACE (c.chosen);
        EXPECT_EQ (mainmenu::withExtension (juce::File (c.chosen), c.forLoading, c.isProgram).getFullPathName(),
                   c.result);
    }
}

TEST (MainMenu, WebPagesAreOnTheMakersServer)
{
    // The address is saved and restored at the end so that later tests keep theirs. A failing
    // EXPECT_EQ does not leave the test, so the restore still runs.
    const auto previous = lorvaneq::makerServerAddress();
    lorvaneq::setMakerServerAddressOverride ("http://127.0.0.1:9");

    // toString (true) keeps the query. Each page is the server address plus its own query, and the
    // manual and download pages differ only in d.
    EXPECT_EQ (mainmenu::usersManualPage().toString (true), "http://127.0.0.1:9/?a=downloads&d=pdf&PID=VK3N");
    EXPECT_EQ (mainmenu::supportPage().toString (true), "http://127.0.0.1:9/?a=support");
    EXPECT_EQ (mainmenu::updateDownloadPage().toString (true), "http://127.0.0.1:9/?a=downloads&d=zip&PID=VK3N");

    lorvaneq::setMakerServerAddressOverride (previous);
}
