#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <memory>

namespace lorvaneq
{

// The editor's message box, drawn as a dark panel inside the editor: a title, a message
// and one or two buttons. With one button it is a notice that blocks nothing; with two it
// is modal and hands the answer (1 for the affirmative, right button, 0 for the negative,
// left one) to a callback. It fades in and out over 150 ms. Message thread only.
//
// The owner adds it as a hidden child, then sets its size and places its children with
// setLayout (or by hand through the public members).
class InnerDialog : public juce::Component,
                    public juce::Button::Listener,
                    private juce::AsyncUpdater
{
public:
    InnerDialog();
    ~InnerDialog() override;

    // Sets width, height and buttonMargin, sizes the dialog to them and places the
    // children: the title at (10, 10, width - 10, 30), the message at
    // (10, 35, width - 10, height - 60), the negative button at (buttonMargin, height - 50)
    // and the affirmative one at (width - buttonMargin - 120, height - 50), each 120 x 40.
    void setLayout (int newWidth, int newHeight, int newButtonMargin);

    // Shows the dialog, raised above its siblings and with the keyboard focus.
    // - With a callback: a question with both buttons; the dialog is modal (the rest of
    //   the owner takes no mouse input) until a button is clicked. The framework's modal
    //   manager takes the callback, calls it once with the answer from the message loop
    //   and deletes it.
    // - Without one: a notice whose one button, centred, hides it; nothing waits for it.
    // While a question is open, a further request waits its turn and is shown after the
    // open one is answered and its callback has run (notices too, so that they cannot
    // take an open question's place).
    void showDialog (const juce::String& title, const juce::String& message,
                     const juce::String& affirmativeText, const juce::String& negativeText,
                     juce::ModalComponentManager::Callback* callback);

    // Ends the question with the clicked button's answer and hides the dialog.
    void buttonClicked (juce::Button* button) override;

    void paint (juce::Graphics& g) override;
    // Hands the keyboard on when it reaches the dialog's keys while a modal part of the
    // owner stands in front of a notice.
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    // A click on the panel raises it again and gives it the keyboard focus.
    void mouseDown (const juce::MouseEvent& event) override;

    juce::Label titleLabel { "lblTitle" };
    juce::Label messageLabel { "lblMessage" };
    juce::TextButton negativeButton { "Cancel" };
    juce::TextButton affirmativeButton { "OK" };
    juce::ComponentAnimator animator;

    int width;
    int height;
    // Distance from each side edge to the outer edge of its button.
    int buttonMargin;

private:
    struct Request
    {
        juce::String title, message, affirmativeText, negativeText;
        std::unique_ptr<juce::ModalComponentManager::Callback> callback;
    };

    void present (Request request);
    // Shows the oldest waiting request, once the framework has delivered the answer.
    void handleAsyncUpdate() override;

    // Requests made while a question was open, oldest first. Their callbacks are deleted
    // unanswered when the dialog is destroyed.
    std::deque<Request> waitingRequests;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InnerDialog)
};

} // namespace lorvaneq
