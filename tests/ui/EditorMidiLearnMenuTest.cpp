// The MIDI-learn menu in the real editor: every knob and the routing LEDs open the menu of
// their own parameter on a right click, and the host may close the editor while the
// menu's modal loops run.

#include "EditorTestSupport.h"
#include "PromptsStandIn.h"
#include "menus/CContextMenu.h"

using namespace lorvaneq;

namespace
{
    using namespace uitest;

    class EditorMidiLearnMenuTest : public EditorWindowTest
    {
    protected:
        // The title of the menu that a right click on the control opens, or empty for none.
        juce::String menuTitleAfterRightClick (juce::Component& control)
        {
            PromptsStandIn prompts;
            rightClick (control);
            if (prompts.menusShown != 1)
                return {};

            juce::PopupMenu::MenuItemIterator it (prompts.lastMenu);
            return it.next() ? it.getItem().text : juce::String();
        }
    };

    TEST_F (EditorMidiLearnMenuTest, EveryKnobAndTheRoutingLedsOpenTheirParametersMenu)
    {
        for (int i = 0; i < editorlayout::numKnobs; ++i)
            EXPECT_EQ (menuTitleAfterRightClick (Access::knob (*editor, i)), parameterDefinitions[i].name);

        EXPECT_EQ (menuTitleAfterRightClick (Access::routingLeds (*editor)), "Effect Routing");

        // A left click opens nothing, and neither does a right click on other controls.
        PromptsStandIn prompts;
        click (Access::knob (*editor, 0));
        rightClick (Access::hitPad (*editor));
        rightClick (Access::routingButton (*editor));
        EXPECT_EQ (prompts.menusShown, 0);
    }

    TEST_F (EditorMidiLearnMenuTest, ARightClickDoesNotTurnTheKnob)
    {
        PromptsStandIn prompts;
        const auto before = parameter (2).getValue();
        rightClick (Access::knob (*editor, 2));
        EXPECT_EQ (prompts.menusShown, 1);
        EXPECT_FLOAT_EQ (parameter (2).getValue(), before);
    }

    TEST_F (EditorMidiLearnMenuTest, TheHostClosingTheEditorDuringLearningEndsItAsAborted)
    {
        processor->setMidiMapEntry (4, { 10, 2, 5, 90 });

        PromptsStandIn prompts;
        prompts.menuAnswers = { CContextMenu::startMidiLearnId };
        prompts.questionAnswers = { true };
        prompts.duringNextModalLoop = [&]
        {
            // The menu, then inside the learn box: a controller arrives, and the host closes
            // the editor before the user answers.
            prompts.duringNextModalLoop = [&]
            {
                juce::AudioBuffer<float> buffer (2, 64);
                buffer.clear();
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::controllerEvent (9, 44, 100), 0);
                processor->processBlock (buffer, midi);
                EXPECT_EQ (processor->getMidiMapEntry (4), (MidiMapEntry { 44, 9, 5, 90 }));

                delete editor;
                editor = nullptr;
            };
        };

        rightClick (Access::knob (*editor, 4));

        EXPECT_EQ (editor, nullptr);
        EXPECT_EQ (processor->getMidiLearnParameter(), -1);
        EXPECT_EQ (processor->getMidiMapEntry (4), (MidiMapEntry { 10, 2, 5, 90 }));
    }

    TEST_F (EditorMidiLearnMenuTest, TheHostClosingTheEditorDuringAQuestionChangesNothing)
    {
        PromptsStandIn prompts;
        prompts.menuAnswers = { CContextMenu::unassignAllId };
        prompts.questionAnswers = { true };
        processor->setMidiMapEntry (0, { 1, 1, 1, 1 });
        prompts.duringNextModalLoop = [&]
        {
            prompts.duringNextModalLoop = [&]
            {
                delete editor;
                editor = nullptr;
            };
        };

        rightClick (Access::knob (*editor, 0));

        EXPECT_EQ (editor, nullptr);
        EXPECT_EQ (prompts.questions.size(), 1u);
        EXPECT_EQ (processor->getMidiMapEntry (0), (MidiMapEntry { 1, 1, 1, 1 }));
    }
}
