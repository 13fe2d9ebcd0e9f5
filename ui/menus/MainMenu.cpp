/*
 * Builds the main menu from a fixed item table and supplies the rules the editor follows when
 * importing or exporting programs and banks. Whether the file is a program or a bank reaches the
 * chooser helpers through fileKind, whose description gives the title word and extension. The web
 * pages join the maker server's address with a query string.
 */
#include "MainMenu.h"

#include "MakerServer.h"

namespace lorvaneq
{

namespace mainmenu
{

// build walks this array in order, so moving an entry moves its menu item, and an entry with a
// header starts a new section.
const Item items[numItems] =
{
    { importProgram,      "PROGRAM FILES",     "Import Program",       plainColour },
    { exportProgram,      nullptr,             "Export Program",       plainColour },
    { importBank,         "BANK FILES",        "Import Bank",          plainColour },
    { exportBank,         nullptr,             "Export Bank",          plainColour },
    { undoEditing,        "PROGRAM FUNCTIONS", "UNDO Editing",         greenColour },
    { resetProgram,       nullptr,             "Reset Program",        redColour },
    { copyToClipboard,    nullptr,             "Copy to clipboard",    plainColour },
    { pasteFromClipboard, nullptr,             "Paste from clipboard", plainColour },
    { resetWholeBank,     "BANK FUNCTIONS",    "Reset Whole Bank",     redColour },
    { reloadFactoryBank,  nullptr,             "Reload Factory Bank",  plainColour },
    { globalSettings,     "OTHER",             "Global Settings",      plainColour },
    { usersManual,        nullptr,             "User's Manual",        plainColour },
    { supportAndFaq,      nullptr,             "Support & F.A.Q.",     plainColour },
    { checkForUpdates,    nullptr,             "Check for updates",    plainColour },
    { about,              nullptr,             "About",                plainColour },
};

juce::PopupMenu build()
{
    juce::PopupMenu menu;

    for (const auto& item : items)
    {
        if (item.sectionHeader != nullptr)
        {
            // Every header except the first gets a separator before it. The first item is
            // recognised by its id, which the enum keeps unique.
            if (item.id != items[0].id)
                menu.addSeparator();

            menu.addSectionHeader (item.sectionHeader);
        }

        // The ARGB value is turned into a colour here; each item is enabled, unticked and has no
        // icon.
        menu.addColouredItem (item.id, item.text, juce::Colour (item.colour), true, false, nullptr);
    }

    return menu;
}

//==============================================================================
const FileKind& fileKind (bool isProgram)
{
    // These function-local statics are built once, on the first call, so callers may keep the
    // returned reference.
    static const FileKind program { "Program", ".QZRProgram", "Import Program", "Export Program",
                                    "This was not a valid Program file.", "Program exported successfully." };
    static const FileKind bank { "Bank", ".QZRBank", "Import Bank", "Export Bank",
                                 "This was not a valid Program Bank file.", "Program Bank exported successfully." };
    return isProgram ? program : bank;
}

juce::String chooserTitle (bool forLoading, bool isProgram)
{
    // For example, forLoading false and isProgram false gives "Export Bank File...".
    return juce::String (forLoading ? "Import " : "Export ") + fileKind (isProgram).word + " File...";
}

juce::File chooserStart (const juce::String& lastFolder, bool forLoading, bool isProgram,
                         const juce::String& programName)
{
    // An empty or relative lastFolder falls back to the user's documents folder.
    const auto folder = juce::File::isAbsolutePath (lastFolder)
                            ? juce::File (lastFolder)
                            : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    // Only a program export proposes a file name; imports and bank exports open on the folder
    // itself.
    if (forLoading || ! isProgram)
        return folder;

    // For example, program "Lead 1" proposes "Lead 1.QZRProgram" in the folder, with the name made
    // legal first.
    return folder.getChildFile (juce::File::createLegalFileName (programName + fileKind (true).extension));
}

juce::File withExtension (const juce::File& chosen, bool forLoading, bool isProgram)
{
    const juce::String extension (fileKind (isProgram).extension);
    const auto name = chosen.getFileName();

    // For example, importing "x.qzrbank" keeps that name, but exporting it gives
    // "x.qzrbank.QZRBank".
    const bool hasExtension = forLoading ? name.endsWithIgnoreCase (extension)
                                         : name.endsWith (extension);

    // The appended name is placed in the same folder as the chosen file.
    return hasExtension ? chosen : chosen.getSiblingFile (name + extension);
}

int chooserFlags (bool forLoading)
{
    using Browser = juce::FileBrowserComponent;
    return (forLoading ? Browser::openMode : Browser::saveMode)
           | Browser::canSelectFiles
           | Browser::warnAboutOverwriting;
}

OverwriteQuestion overwriteQuestion (const juce::File& existing)
{
    // FLNM is replaced after translation, so every translation must keep the FLNM placeholder.
    return { TRANS ("File already exists"),
             TRANS ("There's already a file called: FLNM").replace ("FLNM", existing.getFullPathName())
                 + "\n\n" + TRANS ("Are you sure you want to overwrite it?"),
             TRANS ("Overwrite"),
             TRANS ("Cancel") };
}

//==============================================================================
juce::URL usersManualPage()
{
    // The manual and update pages share the product id and differ only in d=pdf versus d=zip.
    return juce::URL (lorvaneq::makerServerUrl (juce::String ("/?a=downloads&d=pdf&PID=") + lorvaneq::makerProductId));
}

juce::URL supportPage()
{
    return juce::URL (lorvaneq::makerServerUrl ("/?a=support"));
}

juce::URL updateDownloadPage()
{
    return juce::URL (lorvaneq::makerServerUrl (juce::String ("/?a=downloads&d=zip&PID=") + lorvaneq::makerProductId));
}

}

} // namespace lorvaneq
