#pragma once

// The user's answers to the editor's menus, file choosers and message boxes, given by a
// test instead of a person, and a browser that only records the pages it is asked to open.

#include "dialogs/UserPrompts.h"

#include <deque>
#include <functional>
#include <vector>
#include <gtest/gtest.h>  // before the using-directive, which would make its "testing" ambiguous

using namespace lorvaneq;

namespace uitest
{
    class PromptsStandIn : public UserPrompts
    {
    public:
        int showMenu (juce::PopupMenu& menu) override
        {
            ++menusShown;
            lastMenu = menu;
            runOnce (whileMenuOpen);
            whileModal();

            if (menuAnswers.empty())
                return 0;

            const auto answer = menuAnswers.front();
            menuAnswers.pop_front();
            return answer;
        }

        juce::File chooseFile (const FileChoice& choice) override
        {
            fileChoices.push_back (choice);
            runOnce (whileChooserOpen);
            whileModal();

            if (fileAnswers.empty())
                return {};

            const auto answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        }

        bool askOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                          const juce::String& firstButton, const juce::String& secondButton) override
        {
            questions.push_back ({ icon, title, message, firstButton, secondButton });
            runOnce (whileQuestionOpen);
            whileModal();

            if (questionAnswers.empty())
                return false;

            const auto answer = questionAnswers.front();
            questionAnswers.pop_front();
            return answer;
        }

        void showMessageBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                             const juce::String& button) override
        {
            messageBoxes.push_back ({ icon, title, message, button, {} });
            whileModal();
        }

        void openWebPage (const juce::URL& page) override
        {
            pagesOpened.push_back (page.toString (true));
        }

        // A message box as it was shown; a notice has no second button.
        struct MessageBox
        {
            juce::MessageBoxIconType icon;
            juce::String title, message, firstButton, secondButton;
        };

        // What happens while the next menu, chooser or message box is open (once), such as
        // the host closing the editor.
        std::function<void()> duringNextModalLoop;

        // The same for the next menu only, the next file chooser only, or the next
        // two-button question only.
        std::function<void()> whileMenuOpen, whileChooserOpen, whileQuestionOpen;

        // Answers, oldest first; none left means the menu is dismissed, the chooser
        // cancelled or the question answered with its second button.
        std::deque<int> menuAnswers;
        std::deque<juce::File> fileAnswers;
        std::deque<bool> questionAnswers;

        int menusShown = 0;
        juce::PopupMenu lastMenu;
        std::vector<FileChoice> fileChoices;
        std::vector<MessageBox> questions, messageBoxes;
        std::vector<juce::String> pagesOpened;

    private:
        void whileModal() { runOnce (duringNextModalLoop); }

        static void runOnce (std::function<void()>& action)
        {
            if (auto once = std::exchange (action, nullptr))
                once();
        }

        ScopedUserPrompts inForce { *this };
    };
}
