#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <memory>

namespace lorvaneq
{

// Single ownership of a component that its owner places as a child of another component
// (the editor's settings panel sits in the editor's parent). The parent may delete its
// children itself before the owner goes: a plug-in wrapper that takes its window apart
// deletes every child of the component that holds the editor, the panel included, and
// only then the editor. So the owner deletes the component only while it still exists,
// and whichever goes first, it is deleted once. Message thread only.
template <typename ComponentType>
class OwnedOutsideChild
{
public:
    OwnedOutsideChild() = default;
    ~OwnedOutsideChild() { reset(); }

    // Takes the new component (or none) and deletes the old one, unless something else
    // already has.
    void reset (std::unique_ptr<ComponentType> replacement = {})
    {
        std::unique_ptr<ComponentType> old (component.getComponent());
        component = replacement.release();
    }

    OwnedOutsideChild& operator= (std::unique_ptr<ComponentType> replacement)
    {
        reset (std::move (replacement));
        return *this;
    }

    // The component, or null when there is none or it was deleted elsewhere.
    ComponentType* get() const noexcept { return component.getComponent(); }
    ComponentType* operator->() const noexcept { return get(); }
    ComponentType& operator*() const noexcept { return *get(); }

    bool operator== (std::nullptr_t) const noexcept { return get() == nullptr; }
    bool operator!= (std::nullptr_t) const noexcept { return get() != nullptr; }

private:
    juce::Component::SafePointer<ComponentType> component;

    JUCE_DECLARE_NON_COPYABLE (OwnedOutsideChild)
};

} // namespace lorvaneq
