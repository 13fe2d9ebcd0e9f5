#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace lorvaneq
{

// What the editor asks the user through the framework's modal windows (a pop-up menu, a
// file chooser, a message box) and the web pages it hands to the browser. Each call blocks the message
// thread until the user has answered: the editor's code goes on with the answer.
//
// The editor reaches them through UserPrompts::current(), so that tests can put their own
// answers in place of a person (and of a browser) with ScopedUserPrompts. Message thread
// only.
class UserPrompts
{
public:
    // A file to choose in the framework's own file browser window (no parent component).
    struct FileChoice
    {
        juce::String title;
        juce::File start;           // the folder to open, or a file proposed in its folder
        juce::String filePattern;   // such as "*.QZRBank"
        int flags = 0;              // juce::FileBrowserComponent flags
    };

    virtual ~UserPrompts() = default;

    // Shows the menu at the mouse and returns the chosen item's id, 0 when dismissed.
    virtual int showMenu (juce::PopupMenu& menu);

    // Returns the chosen file, or juce::File() when the user cancelled.
    virtual juce::File chooseFile (const FileChoice& choice);

    // A question in the framework's message box with two buttons, no parent component;
    // true only for the first button (false for the second, Escape or closing the box).
    virtual bool askOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                              const juce::String& firstButton, const juce::String& secondButton);

    // A notice in the framework's message box with one button, no parent component.
    virtual void showMessageBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                 const juce::String& button);

    // Opens the page in the default web browser; the outcome is not known to the caller.
    virtual void openWebPage (const juce::URL& page);

    // The prompts in force: the real ones, or those of the innermost ScopedUserPrompts.
    static UserPrompts& current();

private:
    friend class ScopedUserPrompts;
    static UserPrompts* replacement;
};

// Puts other prompts in force for its lifetime (tests). Scopes nest.
class ScopedUserPrompts
{
public:
    explicit ScopedUserPrompts (UserPrompts& prompts)
        : previous (std::exchange (UserPrompts::replacement, &prompts)) {}

    ~ScopedUserPrompts() { UserPrompts::replacement = previous; }

private:
    UserPrompts* const previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedUserPrompts)
};

} // namespace lorvaneq
