// The editor's controls in a real window: knobs to parameters and the host, the poll that
// mirrors the processor, the routing key, the hit pad's kick, help texts and tool tips.

#include "EditorTestSupport.h"
#include "PromptsStandIn.h"

#include <vector>

using namespace lorvaneq;

namespace
{
    using namespace uitest;

    using EditorControlsTest = EditorWindowTest;

    // Counts what the host hears: parameter changes and gestures.
    struct HostEars : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            changes.push_back ({ index, value });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

        struct Change { int index; float value; };
        std::vector<Change> changes;
        int gestures = 0;
    };

    // Drags knob 7 in real mouse events and checks three things: the value it sets, what the host
    // hears, and the pop-up value text.
    TEST_F (EditorControlsTest, DraggingAKnobSetsItsParameterAndTellsTheHost)
    {
        HostEars host;
        // The listener lives on this stack frame, so it is removed again at the end of the test,
        // before the processor could call it after it is gone.
        processor->addListener (&host);

        // Stereo width starts at 0; half of the 128-pixel sweep upwards gives 0.5.
        auto& knob = Access::knob (*editor, 7);
        // The press and every move are measured from the knob's centre, so only the distance
        // dragged counts.
        const auto centre = knob.getLocalBounds().getCentre();
        moveMouseTo (knob, centre);
        pressMouse (knob, centre);
        pumpMessages();
        // Checked right after the press: the value may move only with motion, not on the press
        // alone.
        EXPECT_FLOAT_EQ (processor->getWejParameter (7).getValue(), 0.0f) << "a press alone changes nothing";

        // Eight moves of 8 pixels each reach 64 pixels up, half of the 128-pixel sweep, so the
        // value goes from 0 to 0.5.
        for (int step = 1; step <= 8; ++step)
            sendMouse (knob, centre.translated (0, -8 * step), true);
        releaseMouse (knob, centre.translated (0, -64));
        pumpMessages();

        // Exact to 1e-6, so the drag must map pixels to value with no rounding to steps.
        EXPECT_NEAR (processor->getWejParameter (7).getValue(), 0.5f, 1.0e-6f);
        ASSERT_FALSE (host.changes.empty());
        // Only the last change is checked, because the drag may report the intermediate values on
        // the way to 0.5.
        EXPECT_EQ (host.changes.back().index, 7);
        EXPECT_NEAR (host.changes.back().value, 0.5f, 1.0e-6f);
        // The gesture counter counts both begin and end, so 0 means the drag sent neither.
        EXPECT_EQ (host.gestures, 0) << "no gestures are sent";
        // After a drag, the knob's suffix shows the processor's own text for the new value.
        EXPECT_EQ (knob.getTextValueSuffix(), processor->getParameterValueText (7));

        // Sideways to the right turns it up too, and the range ends at 1.
        pressMouse (knob, centre);
        // Ten moves of 10 pixels each go 100 pixels to the right, from 0.5, which is more than the
        // range has left, so the value stops at 1.
        for (int step = 1; step <= 10; ++step)
            sendMouse (knob, centre.translated (10 * step, 0), true);
        releaseMouse (knob, centre.translated (100, 0));
        // Read without pumping messages: the value must already be set by the mouse events
        // themselves.
        EXPECT_FLOAT_EQ (processor->getWejParameter (7).getValue(), 1.0f);

        processor->removeListener (&host);
    }

    // The poll copies parameter values that the host set into the controls, and reports nothing
    // back.
    TEST_F (EditorControlsTest, TheTickMirrorsAHostChangeSilently)
    {
        HostEars host;
        processor->addListener (&host);

        // Automation sets the values the way hosts do, without the editor.
        processor->getWejParameter (3).setValue (0.25f);
        // The routing goes through the same path as knob 3, so one poll must update both the knob
        // and the LEDs.
        processor->getWejParameter (editorlayout::routingParameter).setValue (0.0f);
        // Kept so the test can show that the poll leaves the knob's suffix text alone.
        const auto textBefore = Access::knob (*editor, 3).getTextValueSuffix();

        // Runs one poll at once, without waiting for the editor's timer.
        Access::tick (*editor);
        EXPECT_DOUBLE_EQ (Access::knob (*editor, 3).getValue(), 0.25);
        EXPECT_DOUBLE_EQ (Access::routingLeds (*editor).getValue(), 0.0);
        // The mirror must not be heard as a change, or each poll would send the host's own value
        // back to it.
        EXPECT_TRUE (host.changes.empty()) << "the mirror tells no one";
        EXPECT_EQ (Access::knob (*editor, 3).getTextValueSuffix(), textBefore) << "the pop-up text waits for a drag";

        // The running timer does the same within a tick or two.
        processor->getWejParameter (3).setValue (0.75f);
        // Pumps messages long enough for the running timer to fire, with no direct tick.
        pumpMessages (120);
        EXPECT_DOUBLE_EQ (Access::knob (*editor, 3).getValue(), 0.75);
        EXPECT_TRUE (host.changes.empty());

        processor->removeListener (&host);
    }

    // The poll keeps a counter that runs 0..100 and then starts again, and it passes the
    // processor's levels to the meters only while the meter setting is on.
    TEST_F (EditorControlsTest, TheTickCountsThroughACycleOf101AndFeedsTheMetersWhenTheyAreOn)
    {
        auto& timer = Access::timer (*editor);
        // Set to the top of the cycle: one tick wraps it to 0, and the next one steps it to 1.
        timer.tickCounter = 100;
        Access::tick (*editor);
        EXPECT_EQ (timer.tickCounter, 0);
        Access::tick (*editor);
        EXPECT_EQ (timer.tickCounter, 1);

        // Sound through the processor lights the meters at the next tick.
        juce::AudioBuffer<float> buffer (2, 4096);
        // Fills both channels with the same square wave of ±0.5: 32 samples high, then 32 low,
        // repeating.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, (i % 64) < 32 ? 0.5f : -0.5f), buffer.setSample (1, i, buffer.getSample (0, i));
        juce::MidiBuffer midi;
        // One block on the test thread leaves levels behind for the next poll to read.
        processor->processBlock (buffer, midi);

        processor->setGlobalSetting (showVuMetersSetting, 0);
        Access::tick (*editor);
        // With the setting at 0, the tick passes no level to the meters, so they stay at 0 even
        // with sound behind them.
        EXPECT_FLOAT_EQ (Access::inputMeter (*editor).getLevel(), 0.0f) << "switched off, the meters are not fed";

        processor->setGlobalSetting (showVuMetersSetting, 1);
        Access::tick (*editor);
        // Once the setting is back on, the same block's levels reach all three meters at this very
        // tick.
        EXPECT_GT (Access::inputMeter (*editor).getLevel(), 0.5f);
        EXPECT_GT (Access::springMeter (*editor).getLevel(), 0.0f);
        EXPECT_GT (Access::digitalMeter (*editor).getLevel(), 0.0f);
    }

    // Each click steps the routing to the next of its three values, 0, 0.5 and 1, and wraps from
    // the top back to 0.
    TEST_F (EditorControlsTest, TheRoutingKeyStepsTheRoutingAndTellsTheHostInAGesture)
    {
        HostEars host;
        auto& routing = processor->getWejParameter (editorlayout::routingParameter);
        // Set before the listener is added, so this start value is not counted as a change.
        routing.setValue (0.0f);
        processor->addListener (&host);

        // From 0, the clicks give 0.5, then 1.0, then wrap to 0.0.
        for (const float expected : { 0.5f, 1.0f, 0.0f })
        {
            click (Access::routingButton (*editor));
            EXPECT_FLOAT_EQ (routing.getValue(), expected);
            ASSERT_FALSE (host.changes.empty());
            EXPECT_EQ (host.changes.back().index, editorlayout::routingParameter);
            EXPECT_FLOAT_EQ (host.changes.back().value, expected);
        }
        EXPECT_EQ (host.changes.size(), 3u);
        // Three steps, each with its own begin and end, give six calls to the shared counter.
        EXPECT_EQ (host.gestures, 6) << "each step begins and ends its own gesture";

        // From a value between routings, to the next whole one above it.
        routing.setValue (0.7f);
        // From 0.7 the step goes up to the next whole routing, 1.0, not to 0.7 + 0.5.
        click (Access::routingButton (*editor));
        EXPECT_FLOAT_EQ (routing.getValue(), 1.0f);
        EXPECT_FLOAT_EQ (host.changes.back().value, 1.0f);

        Access::tick (*editor);
        // After the poll, the LEDs show the new routing 1, which is frame 2 of their strip.
        EXPECT_DOUBLE_EQ (Access::routingLeds (*editor).getValue(), 1.0);
        processor->removeListener (&host);
    }

    // The layout test expects the LEDs disabled, so a drag on them must leave the routing as it
    // was.
    TEST_F (EditorControlsTest, TheRoutingLedsCannotBeDragged)
    {
        auto& leds = Access::routingLeds (*editor);
        const auto before = processor->getWejParameter (editorlayout::routingParameter).getValue();
        const auto centre = leds.getLocalBounds().getCentre();
        pressMouse (leds, centre);
        sendMouse (leds, centre.translated (0, -60), true);
        releaseMouse (leds, centre.translated (0, -60));
        EXPECT_FLOAT_EQ (processor->getWejParameter (editorlayout::routingParameter).getValue(), before);
    }

    TEST_F (EditorControlsTest, TheHitPadKicksHarderNearerItsCentre)
    {
        auto& pad = Access::hitPad (*editor);

        // Where the press lands and the velocity of the kick it asks for.
        const struct { int x, y, velocity; } cases[] = {
            { 130, 65, 127 },   // the centre
            { 0, 65, 64 },      // the middle of the left edge: 63.5, to even
            { 65, 65, 95 },     // halfway along the middle line: 95.25
            { 0, 0, 0 },        // a corner asks for nothing
        };

        // Each case compares pendingKickVelocity × 127 with a whole number to within 1e-3, so the
        // processor must hold the rounded MIDI velocity divided by 127.
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
            // Cleared before each press, so a velocity left over from the case before cannot pass
            // this one.
            ProcessorTestAccess::pendingKickVelocity (*processor) = 0.0f;

            // The pad reads the pointer itself, so the display's pointer goes there too.
            juce::Desktop::setMousePosition (pad.localPointToGlobal (juce::Point<int> (c.x, c.y)));
            // Gives the moved pointer time to register before the press, because the pad reads the
            // pointer position and not the press event's.
            pumpMessages (30);
            pressMouse (pad, { c.x, c.y });
            EXPECT_NEAR (ProcessorTestAccess::pendingKickVelocity (*processor).load() * 127.0f, (float) c.velocity, 1.0e-3f);
            releaseMouse (pad, { c.x, c.y });
        }
    }

    // Blocks are run until the output is silent, then a press on the pad is made, and the output
    // must then carry sound within a few blocks.
    TEST_F (EditorControlsTest, AHitPadPressKicksTheSpringInTheNextBlock)
    {
        // Only the spring tank, loud, so the kick is heard.
        processor->getWejParameter (8).setValue (1.0f);
        processor->getWejParameter (18).setValue (0.0f);
        // Twenty blocks let any earlier sound die away before the silence is checked.
        for (int i = 0; i < 20; ++i)
            peakOfOneBlock();
        ASSERT_LT (peakOfOneBlock(), 1.0e-6f) << "silence before the kick";

        auto& pad = Access::hitPad (*editor);
        // The pad's centre asks for the full velocity of 127, as the test above shows.
        juce::Desktop::setMousePosition (pad.localPointToGlobal (pad.getLocalBounds().getCentre()));
        pumpMessages (30);
        click (pad);

        float peak = 0.0f;
        // Up to eight blocks are searched, so the test does not depend on which block the kick
        // first shows up in.
        for (int i = 0; i < 8; ++i)
            peak = juce::jmax (peak, peakOfOneBlock());
        EXPECT_GT (peak, 1.0e-3f);
    }

    TEST_F (EditorControlsTest, HelpTextsAreFoundByTheExactId)
    {
        EXPECT_EQ (LorvaneqAudioProcessorEditor::getHelpText ("Spr_Tns"),
                   "Adjusts the sprint tension, this also affects the reverb length and timbre");
        EXPECT_EQ (LorvaneqAudioProcessorEditor::getHelpText ("Routing"), "Sets the routing option");
        EXPECT_EQ (LorvaneqAudioProcessorEditor::getHelpText ("Dry_Inp"),
                   "Adjusts the level of the dry sound mixed with the reverberated sound");

        // Lookup is exact: a change of case, an empty id, the display name or a trailing space all
        // get the fallback text.
        for (const char* unknown : { "spr_tns", "", "Spring Tension", "Spr_Tns " })
            EXPECT_EQ (LorvaneqAudioProcessorEditor::getHelpText (unknown), "No help for this parameter...") << unknown;

        // Every parameter id in the definitions must have its own help text.
        for (const auto& row : parameterDefinitions)
            EXPECT_NE (LorvaneqAudioProcessorEditor::getHelpText (row.id), "No help for this parameter...") << row.id;
    }

    TEST_F (EditorControlsTest, TipsShowOnlyWhenSwitchedOnInFrontAndWithNoButtonHeld)
    {
        auto& tips = Access::tooltipWindow (*editor);
        auto& knob = Access::knob (*editor, 4);
        // Clears any mouse button left over as held, since a held button hides the tip.
        juce::ModifierKeys::currentModifiers = {};

        editor->toFront (true);
        pumpMessages (100);
        // Tips need the process in front; if it is not, every check below would show an empty tip
        // anyway.
        ASSERT_TRUE (juce::Process::isForegroundProcess()) << "the editor's window has the focus";
        EXPECT_EQ (tips.getTipFor (knob), LorvaneqAudioProcessorEditor::getHelpText ("Spr_Tns"));

        // A held middle button is enough to hide the tip.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier);
        EXPECT_TRUE (tips.getTipFor (knob).isEmpty());
        juce::ModifierKeys::currentModifiers = {};

        tips.enabled = false;
        EXPECT_TRUE (tips.getTipFor (knob).isEmpty());
        tips.enabled = true;

        // A component that is no tool-tip client shows none.
        EXPECT_TRUE (tips.getTipFor (*editor).isEmpty());
    }

    TEST_F (EditorControlsTest, ToolTipsFollowTheSettingWhenTheEditorOpens)
    {
        // The tips setting is read when the editor is built, so the editor is closed, the setting
        // changed, and then it is opened again.
        closeEditor();
        processor->setGlobalSetting (showToolTipsSetting, 0);
        openEditor();
        EXPECT_FALSE (Access::tooltipWindow (*editor).enabled);
        EXPECT_TRUE (Access::springMeter (*editor).isVisible()) << "the meters show whatever the setting";
    }

    TEST_F (EditorControlsTest, ARightClickOnAKnobOrTheLedsOpensItsMidiLearnMenu)
    {
        PromptsStandIn prompts;
        ScopedUserPrompts answering (prompts);

        rightClick (Access::knob (*editor, 4));
        EXPECT_EQ (prompts.menusShown, 1);

        rightClick (Access::routingLeds (*editor));
        EXPECT_EQ (prompts.menusShown, 2);

        // A left click turns nothing into a menu.
        click (Access::knob (*editor, 4));
        // The count stays at 2: left clicks open no menu.
        EXPECT_EQ (prompts.menusShown, 2);
    }
}
