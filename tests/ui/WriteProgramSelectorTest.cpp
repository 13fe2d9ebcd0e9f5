// The program-slot chooser, run the way the editor runs it: filled, faded in and made
// modal with runModalLoop, which returns when a button is clicked in the real window.

#include "dialogs/WriteProgramSelector.h"

#include "UiTestSupport.h"

using namespace lorvaneq;

namespace
{
    using namespace uitest;

    // The selector is added hidden and centred in the editor. For an 800 × 430 editor a 600 × 200
    // selector lands at (100, 115).
    class WriteProgramSelectorTest : public WindowTest
    {
    protected:
        void addChildren() override
        {
            editor.addChildComponent (selector);
            selector.centreWithSize (selector.getWidth(), selector.getHeight());
        }

        // The caller's sequence: fill the list (ids slot + 1), select the current program,
        // clear the answer, fade in and wait in the modal loop. `user` runs from the
        // message loop once the panel is up, as the user would act.
        int choose (int currentProgram, std::function<void()> user)
        {
            // Filling and selecting without notification keeps these steps from being taken as a
            // user's choice.
            selector.programCombo.clear (juce::dontSendNotification);
            for (int slot = 0; slot < 128; ++slot)
                selector.programCombo.addItem ("Program " + juce::String (slot), slot + 1);
            selector.programCombo.setSelectedId (currentProgram + 1, juce::dontSendNotification);

            // -1 is the answer when nothing is written.
            selector.selectedSlot = -1;

            // The user's actions run 250 ms later from inside the modal loop's message dispatch,
            // after the 150 ms fade-in has begun.
            juce::Timer::callAfterDelay (250, [user = std::move (user)] { user(); });

            // A chooser that never answers fails the test instead of hanging it.
            juce::Timer::callAfterDelay (10000, [safe = juce::Component::SafePointer<juce::Component> (&selector)]
            {
                // The safe pointer guards against the selector being gone. -1000 matches no
                // expected slot, so a chooser that never answers fails the check.
                if (safe != nullptr && safe->isCurrentlyModal (false))
                    safe->exitModalState (-1000);
            });

            selector.animator.fadeIn (&selector, 150);
            // Blocks, dispatching messages, until the selector leaves its modal state; the value
            // it exits with is the answer.
            return selector.runModalLoop();
        }

        WriteProgramSelector selector;
    };

    TEST_F (WriteProgramSelectorTest, IsBuiltHiddenWithItsChildrenInPlace)
    {
        EXPECT_FALSE (selector.isVisible());
        // These are the centred bounds computed in `addChildren`.
        EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (100, 115, 600, 200));
        EXPECT_EQ (selector.selectedSlot, -1);

        EXPECT_EQ (selector.titleLabel.getName(), "lblTitle");
        EXPECT_EQ (selector.titleLabel.getText(), "CHOOSE PROGRAM LOCATION");
        EXPECT_EQ (selector.titleLabel.getBounds(), juce::Rectangle<int> (24, 24, 552, 56));
        EXPECT_EQ (selector.programCombo.getName(), "cmbProgram");
        EXPECT_FALSE (selector.programCombo.isTextEditable());
        EXPECT_EQ (selector.programCombo.getBounds(), juce::Rectangle<int> (24, 100, 552, 32));
        EXPECT_EQ (selector.cancelButton.getName(), "Cancel");
        EXPECT_EQ (selector.cancelButton.getButtonText(), "CANCEL");
        EXPECT_EQ (selector.cancelButton.getBounds(), juce::Rectangle<int> (128, 150, 150, 40));
        EXPECT_EQ (selector.writeButton.getName(), "WRITE");
        EXPECT_EQ (selector.writeButton.getButtonText(), "WRITE");
        EXPECT_EQ (selector.writeButton.getBounds(), juce::Rectangle<int> (320, 150, 150, 40));
        EXPECT_EQ (selector.writeButton.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff5b5b5b));
    }

    struct ChoiceCase
    {
        const char* what;
        int currentProgram;  // preselected by the caller
        int userSelectsId;   // 0: leaves the list alone; -1: clears it
        bool write;          // WRITE, else CANCEL
        int expectedSlot;
    };

    // Google Test uses this to print a parameter in failure messages; only the case name is
    // printed.
    void PrintTo (const ChoiceCase& c, std::ostream* os) { *os << c.what; }

    class WriteProgramSelectorChoice : public WriteProgramSelectorTest,
                                       public ::testing::WithParamInterface<ChoiceCase>
    {
    };

    TEST_P (WriteProgramSelectorChoice, ModalLoopAnswersWithTheChosenSlot)
    {
        const auto& c = GetParam();
        bool wasShowingAndInFront = false;
        bool editorWasBlocked = false;

        // The lambda captures by reference; that is sound because it runs before `choose` returns.
        const int answer = choose (c.currentProgram, [&]
        {
            // Checked from the user's first action: the selector is showing, is the editor's front
            // child and holds keyboard focus.
            wasShowingAndInFront = selector.isShowing()
                                && editor.getIndexOfChildComponent (&selector) == editor.getNumChildComponents() - 1
                                && selector.hasKeyboardFocus (true);

            // While the selector is modal, the click on the editor's probe must not arrive, so
            // `probeClicks` stays 0.
            click (editor.probe);
            editorWasBlocked = editor.probeClicks == 0;

            // Selecting with notification, as a user's choice would.
            if (c.userSelectsId > 0)
                selector.programCombo.setSelectedId (c.userSelectsId);
            else if (c.userSelectsId < 0)
                selector.programCombo.setSelectedId (0);

            click (c.write ? selector.writeButton : selector.cancelButton);
        });

        // Worked through: id 6 answers slot 5, id 128 answers 127, and clearing the list answers
        // -1 even with WRITE. CANCEL answers -1 whatever was selected.
        EXPECT_EQ (answer, c.expectedSlot);
        EXPECT_EQ (selector.selectedSlot, c.expectedSlot);
        EXPECT_TRUE (wasShowingAndInFront);
        EXPECT_TRUE (editorWasBlocked) << "the rest of the editor ignores clicks during the choice";
        EXPECT_FALSE (selector.isVisible());
        EXPECT_FALSE (selector.isCurrentlyModal (false));

        // Once the modal loop has ended, the probe receives exactly one click again.
        click (editor.probe);
        EXPECT_EQ (editor.probeClicks, 1);
    }

    // Each test is named by its case's `what`.
    INSTANTIATE_TEST_SUITE_P (Choices, WriteProgramSelectorChoice,
        ::testing::Values (ChoiceCase { "WriteTheCurrentProgram",   12,  0, true,  12 },
                           ChoiceCase { "WriteProgramFive",         12,  6, true,   5 },
                           ChoiceCase { "WriteTheLastSlot",          0, 128, true, 127 },
                           ChoiceCase { "WriteWithNothingSelected",  3, -1, true,  -1 },
                           ChoiceCase { "Cancel",                    3,  6, false, -1 }),
        [] (const auto& testInfo) { return std::string (testInfo.param.what); });

    TEST_F (WriteProgramSelectorTest, OtherButtonsChangeNothing)
    {
        juce::TextButton stranger;
        selector.selectedSlot = 7;
        selector.setVisible (true);

        // A button that is neither CANCEL nor WRITE leaves the slot and the visibility as they
        // were.
        selector.buttonClicked (&stranger);

        EXPECT_EQ (selector.selectedSlot, 7);
        EXPECT_TRUE (selector.isVisible());
    }
}
