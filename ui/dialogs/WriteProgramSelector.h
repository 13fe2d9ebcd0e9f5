#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// The program-slot chooser: a dark panel inside the editor with a list of the program
// slots and the buttons "CANCEL" and "WRITE". Message thread only.
//
// The caller runs it as a blocking choice:
//   1. fill programCombo with item ids slot + 1 and select the current program;
//   2. selectedSlot = -1;
//   3. animator.fadeIn (&selector, 150), then runModalLoop(), which returns when a
//      button is clicked, with the chosen slot (0..127) or -1 for none;
//   4. read selectedSlot (the same answer).
// The panel raises itself and takes the keyboard focus when it is shown or clicked.
class WriteProgramSelector : public juce::Component,
                             public juce::Button::Listener
{
public:
    // Builds the children and sizes the panel to 600 x 200.
    WriteProgramSelector();
    ~WriteProgramSelector() override;

    // "CANCEL" answers -1, "WRITE" the selected slot (-1 with none selected); either
    // hides the panel and ends its modal loop with the answer.
    void buttonClicked (juce::Button* button) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void visibilityChanged() override;

    juce::Label titleLabel { "lblTitle" };
    juce::ComboBox programCombo { "cmbProgram" };
    juce::TextButton cancelButton { "Cancel" };
    juce::TextButton writeButton { "WRITE" };
    juce::ComponentAnimator animator;

    // The chosen slot 0..127, or -1 for none.
    int selectedSlot = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteProgramSelector)
};

} // namespace lorvaneq
