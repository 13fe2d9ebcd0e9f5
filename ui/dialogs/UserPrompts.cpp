#include "UserPrompts.h"

namespace lorvaneq
{

UserPrompts* UserPrompts::replacement = nullptr;

int UserPrompts::showMenu (juce::PopupMenu& menu)
{
    // No target component: the menu opens at the mouse and its modal loop returns the id.
    return menu.show();
}

juce::File UserPrompts::chooseFile (const FileChoice& choice)
{
    juce::FileChooser chooser (choice.title, choice.start, choice.filePattern,
                               false,   // the framework's own browser, not the system's dialog
                               false,
                               nullptr);

    if (! chooser.showDialog (choice.flags, nullptr))
        return {};

    return chooser.getResult();
}

bool UserPrompts::askOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                               const juce::String& firstButton, const juce::String& secondButton)
{
    return juce::AlertWindow::showOkCancelBox (icon, title, message, firstButton, secondButton, nullptr, nullptr);
}

void UserPrompts::showMessageBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                  const juce::String& button)
{
    juce::AlertWindow::showMessageBox (icon, title, message, button, nullptr);
}

void UserPrompts::openWebPage (const juce::URL& page)
{
    // A browser that does not start shows nothing: there is nothing the editor could add.
    (void) page.launchInDefaultBrowser();
}

UserPrompts& UserPrompts::current()
{
    static UserPrompts realPrompts;
    return replacement != nullptr ? *replacement : realPrompts;
}

} // namespace lorvaneq
