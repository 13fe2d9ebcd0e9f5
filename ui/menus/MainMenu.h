#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// The contents of the editor's main menu (the file button's menu) and the plain rules its
// actions follow: the program and bank file kinds, the file chooser's title, start and
// extension, and the maker's web pages. The editor shows the menu and carries out the
// chosen item (editor/EditorMainMenu.cpp); nothing here needs a window.
namespace mainmenu
{
    // The menu's item ids.
    enum ItemId
    {
        importProgram = 1,
        exportProgram,
        importBank,
        exportBank,
        undoEditing,
        resetProgram,
        copyToClipboard,
        pasteFromClipboard,
        resetWholeBank,
        reloadFactoryBank,
        globalSettings,
        usersManual,
        supportAndFaq,
        checkForUpdates,
        about
    };

    // One item: its id, the header of the section it opens (nullptr inside a section),
    // its text and its text colour (ARGB).
    struct Item
    {
        int id;
        const char* sectionHeader;
        const char* text;
        juce::uint32 colour;
    };

    constexpr juce::uint32 plainColour = 0xfff0f0f0;
    constexpr juce::uint32 greenColour = 0xff11ee00;
    constexpr juce::uint32 redColour   = 0xffee1100;

    constexpr int numItems = 15;
    extern const Item items[numItems];

    // The menu: each section opens with its header, a separator between sections, every
    // item enabled, unticked and without an icon.
    juce::PopupMenu build();

    //==============================================================================
    // Program and bank files.
    struct FileKind
    {
        const char* word;             // in the chooser's title: "Program" or "Bank"
        const char* extension;        // ".QZRProgram" or ".QZRBank"
        const char* importTitle;      // the dialog titles of the import and export results
        const char* exportTitle;
        const char* notValidMessage;  // a refused import
        const char* exportedMessage;  // a written export
    };

    // An export that could not be written, of either kind.
    constexpr const char* writeErrorMessage = "There was an error trying to write the requested file.";

    const FileKind& fileKind (bool isProgram);

    // "Import Program File...", "Export Bank File...", ...
    juce::String chooserTitle (bool forLoading, bool isProgram);

    // Where the chooser opens: the last folder; when exporting a program, the file in it
    // named after the program (programName + ".QZRProgram", made a legal file name). A
    // last folder that is not a full path gives the user's documents folder.
    juce::File chooserStart (const juce::String& lastFolder, bool forLoading, bool isProgram,
                             const juce::String& programName);

    // The file the chooser's answer stands for: with the kind's extension appended when its
    // name does not end with it. An import takes an extension in any letter case as it is;
    // an export appends the extension unless the name ends with it exactly.
    juce::File withExtension (const juce::File& chosen, bool forLoading, bool isProgram);

    // The chooser's flags: open or save mode, files only, a warning before overwriting.
    int chooserFlags (bool forLoading);

    // The chooser's own question before an existing file is replaced, in its words: asked
    // again by the editor when the extension it appends makes the name of an existing file.
    struct OverwriteQuestion
    {
        juce::String title, message, replaceButton, keepButton;
    };

    OverwriteQuestion overwriteQuestion (const juce::File& existing);

    //==============================================================================
    // The maker's web pages, all on the server the update check asks.
    juce::URL usersManualPage();
    juce::URL supportPage();
    juce::URL updateDownloadPage();
}

} // namespace lorvaneq
