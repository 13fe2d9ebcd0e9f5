// The editor as built: its size, every child in stacking order with its place, image and
// state, the texts it starts with, and what a picture of it shows.

#include "EditorTestSupport.h"

#include "BinaryData.h"
#include "widgets/FilmstripFrames.h"

#include <functional>
#include <vector>

using namespace lorvaneq;

namespace
{
    using namespace uitest;

    using EditorLayoutTest = EditorWindowTest;

    // One expected child: its name for traces, how to reach it in a given editor, and its bounds,
    // visibility and enabled state.
    struct ChildRow
    {
        const char* what;
        // A function, not a pointer, so the same table works for each editor the tests open.
        std::function<juce::Component& (LorvaneqAudioProcessorEditor&)> child;
        juce::Rectangle<int> bounds;
        bool visible;
        bool enabled;
    };

    // Lists the children in stacking order: six program controls, then 19 knobs in the order they
    // are set up (parameter 8 comes after 16), then eight others, 33 in all.
    std::vector<ChildRow> expectedChildren()
    {
        std::vector<ChildRow> rows {
            { "innerDialog", [] (auto& e) -> juce::Component& { return Access::innerDialog (e); }, { 100, 110, 600, 210 }, false, true },
            { "previousButton", [] (auto& e) -> juce::Component& { return Access::previousButton (e); }, { 501, 5, 60, 20 }, true, true },
            { "nextButton", [] (auto& e) -> juce::Component& { return Access::nextButton (e); }, { 561, 5, 60, 20 }, true, true },
            { "writeButton", [] (auto& e) -> juce::Component& { return Access::writeButton (e); }, { 501, 25, 60, 20 }, true, true },
            { "fileButton", [] (auto& e) -> juce::Component& { return Access::fileButton (e); }, { 561, 25, 60, 20 }, true, true },
            { "programNameLabel", [] (auto& e) -> juce::Component& { return Access::programNameLabel (e); }, { 305, 10, 190, 35 }, true, true },
        };

        // The knobs in the order they are set up: parameter, x, y, size.
        const struct { int parameter, x, y, size; } knobs[] = {
            { 0, 55, 85, 70 },   { 1, 135, 85, 70 },  { 2, 228, 70, 100 },  { 3, 339, 85, 70 },
            { 4, 436, 85, 70 },  { 5, 516, 85, 70 },  { 6, 596, 85, 70 },   { 7, 676, 85, 70 },
            { 9, 55, 197, 70 },  { 10, 135, 197, 70 }, { 11, 228, 182, 100 }, { 12, 339, 197, 70 },
            { 13, 436, 197, 70 }, { 14, 516, 197, 70 }, { 15, 596, 197, 70 }, { 16, 676, 197, 70 },
            { 8, 55, 314, 70 },  { 17, 135, 314, 70 }, { 18, 243, 314, 70 },
        };

        // Each knob row is named by its parameter id, and its square size is 70 or 100.
        for (const auto& k : knobs)
            rows.push_back ({ parameterDefinitions[k.parameter].id,
                              [p = k.parameter] (auto& e) -> juce::Component& { return Access::knob (e, p); },
                              { k.x, k.y, k.size, k.size }, true, true });

        const std::vector<ChildRow> rest {
            { "routingButton", [] (auto& e) -> juce::Component& { return Access::routingButton (e); }, { 355, 313, 37, 100 }, true, true },
            { "routingLeds", [] (auto& e) -> juce::Component& { return Access::routingLeds (e); }, { 408, 313, 29, 100 }, true, false },
            { "hitPad", [] (auto& e) -> juce::Component& { return Access::hitPad (e); }, { 540, 300, 260, 130 }, true, true },
            { "springMeter", [] (auto& e) -> juce::Component& { return Access::springMeter (e); }, { 36, 315, 18, 96 }, true, true },
            { "digitalMeter", [] (auto& e) -> juce::Component& { return Access::digitalMeter (e); }, { 206, 315, 18, 96 }, true, true },
            { "inputMeter", [] (auto& e) -> juce::Component& { return Access::inputMeter (e); }, { 316, 315, 18, 96 }, true, true },
            { "writeProgramSelector", [] (auto& e) -> juce::Component& { return Access::writeProgramSelector (e); }, { 100, 115, 600, 200 }, false, true },
            { "aboutScreen", [] (auto& e) -> juce::Component& { return Access::aboutScreen (e); }, { 0, 0, 800, 430 }, false, true },
        };

        // The rest go after the knobs, so the vector's order matches the editor's stacking order.
        rows.insert (rows.end(), rest.begin(), rest.end());
        return rows;
    }

    TEST_F (EditorLayoutTest, EveryChildSitsWhereItBelongsInStackingOrder)
    {
        EXPECT_EQ (editor->getWidth(), 800);
        EXPECT_EQ (editor->getHeight(), 430);

        const auto rows = expectedChildren();
        // Counts checked first, so the loop below cannot index a child the editor does not have.
        ASSERT_EQ (editor->getNumChildComponents(), (int) rows.size());

        for (size_t i = 0; i < rows.size(); ++i)
        {
            SCOPED_TRACE (rows[i].what);
            auto& child = rows[i].child (*editor);
            // A child's index is its stacking position, so each row must sit at exactly this
            // index.
            EXPECT_EQ (editor->getChildComponent ((int) i), &child) << "stacking position " << i;
            EXPECT_EQ (child.getBounds(), rows[i].bounds);
            EXPECT_EQ (child.isVisible(), rows[i].visible);
            EXPECT_EQ (child.isEnabled(), rows[i].enabled);
        }
    }

    TEST_F (EditorLayoutTest, ControlsCarryTheirStripsIdsAndTips)
    {
        for (int i = 0; i < editorlayout::numKnobs; ++i)
        {
            auto& knob = Access::knob (*editor, i);
            SCOPED_TRACE (parameterDefinitions[i].id);
            // 97 frames per knob strip, numbered 0..96; the picture test below expects frame 96 at
            // the maximum and frame 48 at the middle.
            EXPECT_EQ (knob.getFrameCount(), 97);
            // Parameters 2 and 11 use the large 100-pixel strip; all the others use the 70-pixel
            // one.
            EXPECT_EQ (knob.getFrameWidth(), (i == 2 || i == 11) ? 100 : 70);
            EXPECT_EQ (knob.getComponentID(), parameterDefinitions[i].id);
            EXPECT_EQ (knob.getTooltip(), LorvaneqAudioProcessorEditor::getHelpText (parameterDefinitions[i].id));
            EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
            // At the start, a knob's suffix already holds the processor's text for the parameter's
            // value.
            EXPECT_EQ (knob.getTextValueSuffix(), processor->getParameterValueText (i));
        }

        auto& leds = Access::routingLeds (*editor);
        // One frame for each of the three routings, 0, 0.5 and 1.
        EXPECT_EQ (leds.getFrameCount(), 3);
        EXPECT_EQ (leds.getComponentID(), "Routing");
        EXPECT_EQ (leds.getTooltip(), "Sets the routing option");

        // Each button strip has two frames.
        for (auto* button : { &Access::previousButton (*editor), &Access::nextButton (*editor),
                              &Access::writeButton (*editor), &Access::fileButton (*editor),
                              &Access::routingButton (*editor) })
            EXPECT_EQ (button->getFrameCount(), 2);

        EXPECT_EQ (Access::programNameLabel (*editor).getTooltip(),
                   "Click to open the Program list, right click to edit the Program name.");
        EXPECT_EQ (Access::writeButton (*editor).getTooltip(),
                   "Click to overwrite current Program, right click to select a different Program number.");
        EXPECT_EQ (Access::fileButton (*editor).getTooltip(), "Import/Export presets/banks and other functions.");
        EXPECT_EQ (Access::nextButton (*editor).getTooltip(), "Recall next Program.");
        EXPECT_EQ (Access::previousButton (*editor).getTooltip(), "Recall previous Program.");
        EXPECT_TRUE (Access::routingButton (*editor).getTooltip().isEmpty());
        EXPECT_TRUE (Access::hitPad (*editor).getTooltip().isEmpty());

        EXPECT_EQ (Access::programNameLabel (*editor).getText(), "This is Lorvane-Q");
        // With no folder used yet, the last folder is the user's documents folder.
        EXPECT_EQ (Access::lastFolder (*editor),
                   juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName());
        EXPECT_TRUE (Access::tooltipWindow (*editor).enabled);
    }

    TEST_F (EditorLayoutTest, KnobsAndLedsStartAtTheParametersWithoutTellingAnyone)
    {
        // A new editor on values set meanwhile: its first poll moves the knobs silently.
        closeEditor();
        // Values are set while no editor exists; the new editor must pick them up on its first
        // poll.
        processor->getWejParameter (7).setValue (0.75f);
        processor->getWejParameter (editorlayout::routingParameter).setValue (0.0f);

        struct Counter : juce::AudioProcessorListener
        {
            void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
            void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
            int changes = 0;
        } counter;
        processor->addListener (&counter);

        openEditor();
        EXPECT_DOUBLE_EQ (Access::knob (*editor, 7).getValue(), 0.75);
        EXPECT_DOUBLE_EQ (Access::knob (*editor, 2).getValue(), (double) processor->getWejParameter (2).getValue());
        EXPECT_DOUBLE_EQ (Access::routingLeds (*editor).getValue(), 0.0);
        // Opening moves the knobs but tells no listener, so the host does not get its own values
        // back.
        EXPECT_EQ (counter.changes, 0);
        processor->removeListener (&counter);
    }

    // The part of a picture of the editor that a control covers, and what it must look like:
    // the background there with the given frame of the control's strip drawn over it.
    juce::Image expectedLook (const juce::Rectangle<int>& area, const juce::Image& strip, int frame)
    {
        // Loads the background from the images built into the program, the same source the editor
        // draws from.
        const auto background = juce::ImageCache::getFromMemory (BinaryData::background_png, BinaryData::background_pngSize);
        // A cleared ARGB image the size of the control's area.
        juce::Image look (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (look);
        // Shifting the background by minus the area's corner brings the covered part to (0, 0).
        g.drawImageAt (background, -area.getX(), -area.getY());
        // Frames lie one above another in the strip, each as tall as the area: frame 48 of a
        // 70-pixel knob starts at y = 3360.
        g.drawImage (strip, 0, 0, area.getWidth(), area.getHeight(),
                     0, frame * area.getHeight(), area.getWidth(), area.getHeight());
        return look;
    }

    // The largest difference of any colour channel between the picture's area and a look.
    int largestDifference (const juce::Image& picture, const juce::Rectangle<int>& area, const juce::Image& look)
    {
        // Alpha is left out, so only the colour that can be seen is compared.
        int largest = 0;

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto a = picture.getPixelAt (area.getX() + x, area.getY() + y);
                const auto b = look.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs ((int) a.getRed() - (int) b.getRed()),
                                      std::abs ((int) a.getGreen() - (int) b.getGreen()),
                                      std::abs ((int) a.getBlue() - (int) b.getBlue()));
            }

        return largest;
    }

    // Checks the picture, not the values: on the snapshot, each knob shows the frame its value
    // selects and the LEDs show the lit routing.
    TEST_F (EditorLayoutTest, PictureShowsTheKnobFramesAndTheLitLedThatTheValuesSelect)
    {
        const auto smallStrip = juce::ImageCache::getFromMemory (BinaryData::knob_small_png, BinaryData::knob_small_pngSize);
        const auto largeStrip = juce::ImageCache::getFromMemory (BinaryData::knob_large_png, BinaryData::knob_large_pngSize);
        const auto ledStrip = juce::ImageCache::getFromMemory (BinaryData::leds_png, BinaryData::leds_pngSize);

        // Minimum, maximum and middle on small and large knobs; the third routing.
        const struct { int parameter; float value; int frame; } cases[] = {
            { 0, 0.0f, 0 }, { 7, 1.0f, 96 }, { 2, 1.0f, 96 }, { 11, 0.0f, 0 }, { 18, 0.5f, 48 },
        };

        for (const auto& c : cases)
            processor->getWejParameter (c.parameter).setValue (c.value);
        // Routing 1 lights the third LED frame, index 2.
        processor->getWejParameter (editorlayout::routingParameter).setValue (1.0f);

        // One poll moves the controls; the pumping after it gives the repaint time to happen
        // before the snapshot.
        Access::tick (*editor);
        pumpMessages (50);
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());

        for (const auto& c : cases)
        {
            SCOPED_TRACE (parameterDefinitions[c.parameter].id);
            const auto area = Access::knob (*editor, c.parameter).getBounds();
            // Large knobs are recognised by their width of 100 and get the large strip.
            const auto& strip = area.getWidth() == 100 ? largeStrip : smallStrip;
            // A difference of at most 2 per channel allows for rounding when the images are
            // blended.
            EXPECT_LE (largestDifference (picture, area, expectedLook (area, strip, c.frame)), 2);
            // The comparison tells frames apart: the opposite end does not match.
            EXPECT_GT (largestDifference (picture, area, expectedLook (area, strip, c.frame == 0 ? 96 : 0)), 40);
        }

        const auto ledArea = Access::routingLeds (*editor).getBounds();
        EXPECT_LE (largestDifference (picture, ledArea, expectedLook (ledArea, ledStrip, 2)), 2);
        // The unlit routing's frame must differ by more than 40, so the match above cannot be a
        // match of the background alone.
        EXPECT_GT (largestDifference (picture, ledArea, expectedLook (ledArea, ledStrip, 1)), 40);
    }
}
