#pragma once

// Presses on the program name where the program list opens over the name, under the
// pointer: the editor sits low on the screen, and the list of 128 names is taller than the
// room below or above the name, so the framework moves it over the name. The framework
// takes a release that it handles more than a quarter second after the list appeared as
// the choice of the item under the pointer: a press held 0.4 s stands for that, and for
// an ordinary click that a busy machine handles late. A press on the name must only open
// the list; a second click, the keys, or the press dragged onto another item and let go
// there choose.
//
// Driven with the real pointer and keyboard through the X server (tests/RealInput.h), from
// a thread of their own while the message thread sits in the list's modal loop, for the
// editor in a host's window (tests/host) and in a top-level window of its own as the
// standalone program shows it (tests/ui).

#include "RealInput.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <functional>

namespace programlistpresses
{
    // Moves the editor's top-level window low on the screen, where the list opens over the
    // name, and waits until the X server shows the window there (`name` gives the middle
    // of the program name on the screen, as the framework places the window). The pointer
    // then rests on the empty desktop: it enters the editor's window anew, and the editor
    // learns where its window now is (inside a host it does so as the pointer enters).
    inline bool placeLowOnTheScreen (juce::Component& window, const std::function<juce::Point<int>()>& name,
                                     juce::Point<int> emptyDesktop)
    {
        RealInput input;
        const auto editorsWindow = input.windowAt (name());
        window.setTopLeftPosition (20, 560);
        const bool moved = RealInput::waitUntil ([&] { return input.windowAt (name()) == editorsWindow; });
        input.moveTo (emptyDesktop);
        RealInput::pump (200);
        return moved;
    }

    // `name`: the middle of the program name on the screen, with room for the list above
    // and below it (the list reaches from near the top of the screen to near its bottom);
    // `emptyDesktop`: a point that neither the editor's window nor the list covers;
    // `currentProgram`: the program in force, asked on the message thread.
    inline void checkPressesOnTheName (juce::Point<int> name, juce::Point<int> emptyDesktop,
                                       const std::function<int()>& currentProgram)
    {
        // Points of the list: one the pointer never rests on (above the editor's window,
        // where the desktop shows while the list is closed), and an item well above and
        // one well below the name's, in the same column.
        const auto inTheList = name + juce::Point<int> (40, -260);
        const auto itemAbove = name + juce::Point<int> (0, -150);
        const auto itemBelow = name + juce::Point<int> (0, 150);

        // Until the list shows (or has closed again) at the most: a busy machine may take
        // seconds to draw it.
        constexpr int listShowsWithin = 10000;

        // The name pressed and held 0.4 s, then let go where it was pressed: the list
        // shows and is still open after the release (or the wait for it times out).
        const auto pressHeldOnTheName = [&] (RealInput& hands)
        {
            const auto withoutList = hands.colourAt (inTheList);
            hands.moveTo (name);
            hands.pressButton();
            juce::Thread::sleep (400);
            hands.releaseButton();
            return hands.waitForChangeAt (inTheList, withoutList, listShowsWithin) != withoutList;
        };

        // A click with move, press and release in the same instant opens the list; a second
        // click on the name's place, at a person's pace, chooses the program listed there.
        bool listShows = false;
        RealInput::actAsAPerson (emptyDesktop, [&] (RealInput& hands)
        {
            const auto withoutList = hands.colourAt (inTheList);
            hands.clickAtOnce (name);
            listShows = hands.waitForChangeAt (inTheList, withoutList, listShowsWithin) != withoutList;
            hands.clickAt (name);
        });
        ASSERT_TRUE (listShows) << "a click at once opens the list";
        const int underTheName = currentProgram();
        ASSERT_NE (underTheName, 0) << "a second click chooses the program under the pointer";

        // A press held on the name: the list stays open with the program under the pointer
        // marked, nothing chosen; Down three times and Return choose from there.
        bool listStays = false;
        RealInput::actAsAPerson (emptyDesktop, [&] (RealInput& hands)
        {
            listStays = pressHeldOnTheName (hands);
            for (int step = 0; step < 3; ++step)
                hands.tapKey (XK_Down);
            hands.tapKey (XK_Return);
        });
        EXPECT_TRUE (listStays) << "after a press held 0.4 s, the list stays open";
        EXPECT_EQ (currentProgram(), underTheName + 3) << "the held press chose nothing, and the keys choose";

        // A press held on the name and dragged onto an item below it chooses that item.
        RealInput::actAsAPerson (emptyDesktop, [&] (RealInput& hands)
        {
            const auto withoutList = hands.colourAt (inTheList);
            hands.moveTo (name);
            hands.pressButton();
            hands.waitForChangeAt (inTheList, withoutList, listShowsWithin);
            for (int step = 1; step <= 5; ++step)
                hands.moveTo (name + (itemBelow - name) * step / 5);
            juce::Thread::sleep (400);
            hands.releaseButton();
        });
        const int draggedTo = currentProgram();
        EXPECT_GT (draggedTo, underTheName + 3) << "a press dragged onto an item below chooses it";

        // A press held on the name, then a second click on an item above it.
        listStays = false;
        RealInput::actAsAPerson (emptyDesktop, [&] (RealInput& hands)
        {
            listStays = pressHeldOnTheName (hands);
            hands.clickAt (itemAbove);
        });
        EXPECT_TRUE (listStays) << "after a press held 0.4 s, the list stays open";
        EXPECT_LT (currentProgram(), underTheName) << "the held press chose nothing, and a second click chooses";
    }
}
