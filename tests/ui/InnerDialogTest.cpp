// The editor's message box, in a real window: its two layouts, its modal answer through
// the message loop, and that it stays where it is when it repaints.

#include "dialogs/InnerDialog.h"

#include "UiTestSupport.h"

#include <vector>

using namespace lorvaneq;

namespace
{
    using namespace uitest;

    // Fixture for every test in this file: one dialog laid out and placed as the editor does it,
    // plus the answers its question callbacks record. TearDown ends any question a failed
    // assertion left open, so the next test's editor is not left blocked.
    class InnerDialogTest : public WindowTest
    {
    protected:
        // addChildComponent keeps the dialog hidden until showDialog. centreWithSize places it,
        // and the first test expects the result at x 100, y 110.
        void addChildren() override
        {
            // Laid out and placed the way the editor does it.
            dialog.setLayout (600, 210, 150);
            editor.addChildComponent (dialog);
            dialog.centreWithSize (600, 210);
        }

        // exitModalState(0) ends a question that is still open. The pump then delivers anything
        // queued, such as the callback's answer or a fade, while the fixture and its answers
        // vector still exist.
        void TearDown() override
        {
            // Leave no modal state behind for the next test.
            if (dialog.isCurrentlyModal (false))
                dialog.exitModalState (0);
            pumpMessages();
        }

        // A callback that records every answer.
        juce::ModalComponentManager::Callback* recordingCallback()
        {
            // Each call appends, so an answer delivered twice shows up as two entries. The lambda
            // captures this, so it must run before the fixture is destroyed, which TearDown's pump
            // makes sure of.
            return juce::ModalCallbackFunction::create ([this] (int answer) { answers.push_back (answer); });
        }

        InnerDialog dialog;
        std::vector<int> answers;
    };

    // Compares a default-built dialog, whose size, texts and colours come from construction, with
    // the fixture's dialog after setLayout. With a margin of 150 in a dialog 600 wide, the
    // negative button sits at x 150 and the affirmative at 600 - 150 - 120 = 330.
    TEST_F (InnerDialogTest, StartsHiddenWithItsOwnTextsAndLook)
    {
        InnerDialog fresh;
        EXPECT_EQ (fresh.getWidth(), 320);
        EXPECT_EQ (fresh.getHeight(), 160);
        EXPECT_EQ (fresh.width, 320);
        EXPECT_EQ (fresh.height, 160);
        EXPECT_GT (fresh.buttonMargin, 0) << "a defined margin before the owner sets one";

        EXPECT_EQ (fresh.titleLabel.getName(), "lblTitle");
        EXPECT_EQ (fresh.titleLabel.getText(), "TITLE");
        EXPECT_EQ (fresh.messageLabel.getName(), "lblMessage");
        EXPECT_EQ (fresh.messageLabel.getText(), "label text");
        EXPECT_EQ (fresh.negativeButton.getName(), "Cancel");
        EXPECT_EQ (fresh.negativeButton.getButtonText(), "CANCEL");
        EXPECT_EQ (fresh.affirmativeButton.getName(), "OK");
        EXPECT_EQ (fresh.affirmativeButton.getButtonText(), "OK");

        EXPECT_EQ (fresh.titleLabel.findColour (juce::Label::backgroundColourId), juce::Colour (0xff2a2a2a));
        EXPECT_EQ (fresh.messageLabel.findColour (juce::Label::textColourId), juce::Colour (0xfff0f0f0));
        EXPECT_EQ (fresh.affirmativeButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff000000));
        EXPECT_EQ (fresh.affirmativeButton.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff5b5b5b));
        EXPECT_EQ (fresh.negativeButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffffffff));

        EXPECT_FALSE (dialog.isVisible());
        EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (100, 110, 600, 210));
        EXPECT_EQ (dialog.titleLabel.getBounds(), juce::Rectangle<int> (10, 10, 590, 30));
        EXPECT_EQ (dialog.messageLabel.getBounds(), juce::Rectangle<int> (10, 35, 590, 150));
        EXPECT_EQ (dialog.negativeButton.getBounds(), juce::Rectangle<int> (150, 160, 120, 40));
        EXPECT_EQ (dialog.affirmativeButton.getBounds(), juce::Rectangle<int> (330, 160, 120, 40));
    }

    // A null callback makes a notice. It is not modal, shows only the affirmative button centred
    // at (600 - 120) / 2 = 240, and leaves the editor behind it clickable.
    TEST_F (InnerDialogTest, NoticeHasOneCentredButtonAndBlocksNothing)
    {
        // The negative text is given, but with no callback its button stays hidden.
        dialog.showDialog ("Bank saved", "The bank was written.", "Cool.", "unused", nullptr);

        EXPECT_TRUE (dialog.isVisible());
        EXPECT_FALSE (dialog.isCurrentlyModal (false));
        EXPECT_EQ (dialog.titleLabel.getText(), "Bank saved");
        EXPECT_EQ (dialog.messageLabel.getText(), "The bank was written.");
        EXPECT_EQ (dialog.affirmativeButton.getButtonText(), "Cool.");
        EXPECT_FALSE (dialog.negativeButton.isVisible());
        EXPECT_EQ (dialog.affirmativeButton.getBounds(), juce::Rectangle<int> (240, 160, 120, 40));
        EXPECT_EQ (editor.getIndexOfChildComponent (&dialog), editor.getNumChildComponents() - 1) << "in front";
        EXPECT_TRUE (dialog.hasKeyboardFocus (true));

        click (editor.probe);
        EXPECT_EQ (editor.probeClicks, 1) << "the rest of the editor still works";

        click (dialog.affirmativeButton);
        EXPECT_FALSE (dialog.isVisible());
        // The click has already hidden the dialog. This pump lets whatever the close set going run
        // out before TearDown.
        pumpMessages (50);
    }

    // Names the button the test clicks and the number its callback must receive: 1 for
    // affirmative, 0 for negative.
    struct AnswerCase
    {
        const char* button;
        int expectedAnswer;
    };

    // Lets gtest print a case as its button name in failure messages.
    void PrintTo (const AnswerCase& c, std::ostream* os) { *os << c.button << " button"; }

    class InnerDialogQuestion : public InnerDialogTest,
                                public ::testing::WithParamInterface<AnswerCase>
    {
    };

    // A question, meaning a dialog with a callback, is modal: the editor's probe ignores clicks
    // until it is answered. The answer reaches the callback only through the message loop, and
    // exactly once.
    TEST_P (InnerDialogQuestion, IsModalAndHandsTheAnswerToItsCallbackOnce)
    {
        dialog.showDialog ("Restore", "Restore the factory bank?", "YES", "NO", recordingCallback());

        EXPECT_TRUE (dialog.isVisible());
        EXPECT_TRUE (dialog.isCurrentlyModal (false));
        EXPECT_TRUE (dialog.negativeButton.isVisible());
        EXPECT_EQ (dialog.negativeButton.getButtonText(), "NO");
        EXPECT_EQ (dialog.affirmativeButton.getButtonText(), "YES");
        EXPECT_EQ (dialog.negativeButton.getX(), 150);
        EXPECT_EQ (dialog.affirmativeButton.getBounds(), juce::Rectangle<int> (330, 160, 120, 40));
        EXPECT_EQ (editor.getIndexOfChildComponent (&dialog), editor.getNumChildComponents() - 1) << "in front";

        click (editor.probe);
        EXPECT_EQ (editor.probeClicks, 0) << "the rest of the editor ignores clicks";

        // Only the exact name "affirmative" clicks the affirmative button; any other name clicks
        // the negative one.
        const bool affirmative = juce::String (GetParam().button) == "affirmative";
        click (affirmative ? dialog.affirmativeButton : dialog.negativeButton);

        EXPECT_FALSE (dialog.isVisible());
        EXPECT_FALSE (dialog.isCurrentlyModal (false));
        // Straight after the click the dialog is already hidden and no longer modal, yet the
        // callback has not run.
        EXPECT_TRUE (answers.empty()) << "the answer comes from the message loop";

        pumpMessages (100);
        ASSERT_EQ (answers.size(), 1u);
        EXPECT_EQ (answers.front(), GetParam().expectedAnswer);

        click (editor.probe);
        EXPECT_EQ (editor.probeClicks, 1) << "the editor takes clicks again";
    }

    // The third argument names each instance after its button, so the test names end in
    // /affirmative and /negative.
    INSTANTIATE_TEST_SUITE_P (Buttons, InnerDialogQuestion,
                              ::testing::Values (AnswerCase { "affirmative", 1 }, AnswerCase { "negative", 0 }),
                              [] (const auto& testInfo) { return std::string (testInfo.param.button); });

    // A notice hides the negative button and centres the other one. A later question must show
    // both again at x 150 and 330, not at the notice's 240.
    TEST_F (InnerDialogTest, QuestionAfterANoticeBringsBothButtonsBack)
    {
        dialog.showDialog ("Notice", "Done.", "OK", "", nullptr);
        ASSERT_FALSE (dialog.negativeButton.isVisible());

        dialog.showDialog ("Question", "Sure?", "YES", "NO", recordingCallback());
        EXPECT_TRUE (dialog.negativeButton.isVisible());
        EXPECT_EQ (dialog.negativeButton.getX(), 150);
        EXPECT_EQ (dialog.affirmativeButton.getX(), 330);
        EXPECT_EQ (dialog.titleLabel.getText(), "Question");

        click (dialog.negativeButton);
        pumpMessages (100);
        EXPECT_EQ (answers, std::vector<int> { 0 });
    }

    // Showing the dialog again at full alpha only swaps its texts. The 400 ms pump is meant to let
    // the first fade finish, and the two assertions confirm that before the second call.
    TEST_F (InnerDialogTest, ShowingItAgainWhileFullyShownDoesNotRestartTheFade)
    {
        dialog.showDialog ("One", "first", "OK", "", nullptr);
        EXPECT_TRUE (dialog.animator.isAnimating (&dialog));

        pumpMessages (400);
        ASSERT_FALSE (dialog.animator.isAnimating (&dialog));
        ASSERT_EQ (dialog.getAlpha(), 1.0f);

        dialog.showDialog ("Two", "second", "OK", "", nullptr);
        EXPECT_FALSE (dialog.animator.isAnimating (&dialog));
        EXPECT_EQ (dialog.getAlpha(), 1.0f);
        EXPECT_EQ (dialog.titleLabel.getText(), "Two");
    }

    // Requests made while a question is open wait in order. The second question opens only after
    // the first is answered, the notice only after the second, and each callback receives only its
    // own answer.
    TEST_F (InnerDialogTest, RequestsMadeWhileAQuestionIsOpenWaitTheirTurn)
    {
        std::vector<int> secondAnswers;
        dialog.showDialog ("First", "first question", "YES", "NO", recordingCallback());
        dialog.showDialog ("Second", "second question", "YES", "NO",
                           juce::ModalCallbackFunction::create ([&] (int answer) { secondAnswers.push_back (answer); }));
        // A notice queued behind two questions also waits, even though it would not be modal
        // itself.
        dialog.showDialog ("Third", "a notice", "OK", "", nullptr);

        EXPECT_EQ (dialog.titleLabel.getText(), "First") << "the open question keeps its texts";

        click (dialog.affirmativeButton);
        pumpMessages (100);
        EXPECT_EQ (answers, std::vector<int> { 1 });
        EXPECT_EQ (dialog.titleLabel.getText(), "Second");
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_TRUE (dialog.isCurrentlyModal (false));

        click (dialog.negativeButton);
        pumpMessages (100);
        EXPECT_EQ (secondAnswers, std::vector<int> { 0 });
        EXPECT_EQ (answers, std::vector<int> { 1 }) << "each answer goes to its own question, once";
        EXPECT_EQ (dialog.titleLabel.getText(), "Third");
        EXPECT_FALSE (dialog.isCurrentlyModal (false));
        // When its turn comes, the notice is one-buttoned and non-modal again, so the earlier
        // question's layout does not carry over.
        EXPECT_FALSE (dialog.negativeButton.isVisible());

        click (dialog.affirmativeButton);
        EXPECT_FALSE (dialog.isVisible());
    }

    // Neither a repaint nor a snapshot may bring the dialog to the front or take the keyboard from
    // a component raised after it; only a click on the dialog does that.
    TEST_F (InnerDialogTest, RepaintingLeavesTheStackingOrderAndTheKeyboardFocusAlone)
    {
        dialog.showDialog ("Notice", "Stays where it is.", "OK", "", nullptr);
        pumpMessages (200);

        // Something the editor raises afterwards, which takes the focus.
        juce::TextEditor raised;
        raised.setBounds (50, 50, 200, 30);
        editor.addAndMakeVisible (raised);
        raised.grabKeyboardFocus();
        ASSERT_TRUE (raised.hasKeyboardFocus (false));

        // Runs the paint code twice: once through the message loop, and once directly in the
        // snapshot.
        dialog.repaint();
        pumpMessages (100);
        (void) dialog.createComponentSnapshot (dialog.getLocalBounds());

        EXPECT_EQ (editor.getIndexOfChildComponent (&raised), editor.getNumChildComponents() - 1);
        EXPECT_TRUE (raised.hasKeyboardFocus (false)) << "painting takes no focus";

        // A click on the panel, here on its message, raises it again.
        pressMouse (dialog, { 300, 100 });
        // The point 300, 100 falls inside the message label (x 10 to 600, y 35 to 185) and above
        // the buttons, which start at y 160. So the click lands on the panel, not on a button.
        releaseMouse (dialog, { 300, 100 });
        EXPECT_EQ (editor.getIndexOfChildComponent (&dialog), editor.getNumChildComponents() - 1);
        EXPECT_TRUE (dialog.hasKeyboardFocus (true));
    }
}
