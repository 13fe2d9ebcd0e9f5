#pragma once

// The user's answers to the editor's menus and file choosers, given by a test instead of a
// person, and a browser that only records the pages it is asked to open.

#include "UserPrompts.h"

#include <deque>
#include <functional>
#include <vector>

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

            if (fileAnswers.empty())
                return {};

            const auto answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        }

        void openWebPage (const juce::URL& page) override
        {
            pagesOpened.push_back (page.toString (true));
        }

        // What happens while the next menu or the next chooser is open (once each), such as
        // the host closing the editor.
        std::function<void()> whileMenuOpen, whileChooserOpen;

        // Answers, oldest first; none left means the menu is dismissed or the chooser
        // cancelled.
        std::deque<int> menuAnswers;
        std::deque<juce::File> fileAnswers;

        int menusShown = 0;
        juce::PopupMenu lastMenu;
        std::vector<FileChoice> fileChoices;
        std::vector<juce::String> pagesOpened;

    private:
        static void runOnce (std::function<void()>& action)
        {
            if (auto once = std::exchange (action, nullptr))
                once();
        }

        ScopedUserPrompts inForce { *this };
    };
}
