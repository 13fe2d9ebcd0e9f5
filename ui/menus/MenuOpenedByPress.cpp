#include "MenuOpenedByPress.h"

#include <utility>

namespace lorvaneq
{

MenuOpenedByPress::MenuOpenedByPress (const juce::MouseEvent& press)
    : pressed (press.originalComponent)
{
    if (pressed != nullptr)
        pressed->addMouseListener (this, false);
}

MenuOpenedByPress::~MenuOpenedByPress()
{
    if (pressed != nullptr)
        pressed->removeMouseListener (this);
}

void MenuOpenedByPress::preparePopupMenuWindow (juce::Component& menuWindow)
{
    LookAndFeel_V4::preparePopupMenuWindow (menuWindow);

    // The menu's own window only (a submenu's opens later, under a pointer that moved),
    // and only while the press that opens it is down as far as the events have told.
    if (std::exchange (menuWindowSeen, true) || ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;

    // Where the pointer is now, asked of the window system: inside a host, the editor's
    // idea of where its window sits on the screen may lag behind a move of the host's
    // window, and the press's position with it.
    const auto pointer = juce::Desktop::getMousePosition();

    for (auto* item : menuWindow.getChildren())
    {
        if (item->isVisible() && item->getScreenBounds().contains (pointer))
        {
            // The menu finds no item under the pointer there: it marks none, and a release
            // there has nothing to choose. Its window still counts the pointer as over it,
            // so the release does not close the menu either.
            item->getInterceptsMouseClicks (itemTookClicks, itemsChildrenTookClicks);
            item->setInterceptsMouseClicks (false, false);
            itemUnderPress = item;
            return;
        }
    }
}

void MenuOpenedByPress::mouseUp (const juce::MouseEvent&)
{
    // The pressed component's release reaches the desktop's listeners, the menu's window
    // among them, before the component's own listeners: the menu has handled it by now.
    // On a busy machine the next press may already be down: that is a second click,
    // which finds the item taking the pointer again.
    auto* item = itemUnderPress.getComponent();
    itemUnderPress = nullptr;

    if (item == nullptr)
        return;

    item->setInterceptsMouseClicks (itemTookClicks, itemsChildrenTookClicks);

    // The framework marks the item under a resting pointer only some time after the
    // pointer last moved, and a second click on an unmarked item chooses nothing. Marked
    // now, as the keys mark an item, a second click on it chooses it at once, and the keys
    // step on from it.
    if (item->getScreenBounds().contains (juce::Desktop::getMousePosition()))
        if (auto* handler = item->getAccessibilityHandler())
            handler->getActions().invoke (juce::AccessibilityActionType::focus);
}

} // namespace lorvaneq
