#include "MenuOpenedByPress.h"

#include <utility>

namespace lorvaneq
{

MenuOpenedByPress::MenuOpenedByPress (const juce::MouseEvent& press)
    : pressOnScreen (press.getScreenPosition())
{
    // The desktop's listeners hear the release whichever component it goes to.
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

MenuOpenedByPress::~MenuOpenedByPress()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

void MenuOpenedByPress::preparePopupMenuWindow (juce::Component& menuWindow)
{
    LookAndFeel_V4::preparePopupMenuWindow (menuWindow);

    // The menu's own window only: a submenu's opens later, under a pointer that moved.
    if (std::exchange (menuWindowSeen, true) || ! pressIsDown)
        return;

    for (auto* item : menuWindow.getChildren())
    {
        if (item->isVisible() && item->getScreenBounds().contains (pressOnScreen))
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
    if (! std::exchange (pressIsDown, false))
        return;

    // The menu's window is one of the desktop's listeners too, and may hear the release
    // after this one: the item takes the pointer again once the release has been handed
    // out to all of them, when the menu knows that no button is down.
    triggerAsyncUpdate();
}

void MenuOpenedByPress::handleAsyncUpdate()
{
    auto* item = itemUnderPress.getComponent();

    if (item == nullptr)
        return;   // the menu has closed, or it opened clear of the press

    item->setInterceptsMouseClicks (itemTookClicks, itemsChildrenTookClicks);
    itemUnderPress = nullptr;

    // The framework marks the item under a pointer that rests only some time after the
    // pointer last moved. Marked now, as by the keys, a second click on it at once
    // chooses it, and Down and Up step on from it.
    if (item->getScreenBounds().contains (juce::Desktop::getMousePosition()))
        if (auto* handler = item->getAccessibilityHandler())
            handler->getActions().invoke (juce::AccessibilityActionType::focus);
}

} // namespace lorvaneq
