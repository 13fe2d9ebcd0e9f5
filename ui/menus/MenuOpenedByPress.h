#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// The look of a pop-up menu that a mouse press opens while its button is still down: the
// item that lies under the pointer as the menu appears takes no part in that press, so
// letting the press go there chooses nothing.
//
// The framework takes a release that it handles more than a quarter second after the
// menu appeared as the choice of the item under the pointer. A menu that opens over the
// pointer (a long list attached to a component low on the screen is moved over it) would
// then choose the item it opened on whenever the press was held a moment, or an ordinary
// click was handled late on a busy machine. Here that item ignores the pointer until the
// menu has handled the press's release; then it is marked, as the framework marks the
// item under a resting pointer. A second click on it, the keys, and the press dragged
// onto another item and let go there choose as usual.
//
// Give it to the menu (PopupMenu::setLookAndFeel) before showing the menu from the
// handler of the press; it must outlive the menu's window. Message thread only.
class MenuOpenedByPress : public juce::LookAndFeel_V4,
                          private juce::MouseListener
{
public:
    // `press`: the mouse-down that opens the menu.
    explicit MenuOpenedByPress (const juce::MouseEvent& press);
    ~MenuOpenedByPress() override;

    // The framework calls it for each window of the menu it builds, with the items laid
    // out and placed on the screen, before the window shows.
    void preparePopupMenuWindow (juce::Component& menuWindow) override;

private:
    void mouseUp (const juce::MouseEvent&) override;

    // The component that took the press: its release goes there too.
    juce::Component::SafePointer<juce::Component> pressed;
    bool menuWindowSeen = false;
    // The item under the press while it ignores the pointer, with how it took clicks.
    juce::Component::SafePointer<juce::Component> itemUnderPress;
    bool itemTookClicks = true, itemsChildrenTookClicks = true;

    JUCE_DECLARE_NON_COPYABLE (MenuOpenedByPress)
};

} // namespace lorvaneq
