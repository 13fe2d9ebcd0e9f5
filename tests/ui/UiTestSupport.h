#pragma once

// Shared fixtures of the user interface tests: JUCE's GUI, started once for the test
// program (UiTestSupport.cpp); a stand-in editor window on the X display (tools/test.sh
// runs the tests under Xvfb); mouse input sent through the window's peer as the platform
// layer sends it; and strips whose frames can be told apart in a snapshot.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace uitest
{
    // Runs the message loop for a while: repaints, timers, fades, modal callbacks.
    inline void pumpMessages (int milliseconds = 20)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // Runs the message loop until the condition holds, at most for two seconds.
    inline bool pumpMessagesUntil (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 2000 && ! condition(); waited += 10)
            pumpMessages (10);
        return condition();
    }

    // Whether a display is attached. ctest runs the tests of life without a display with
    // none, and says so (LORVANEQ_EXPECT_NO_DISPLAY): finding one there is a failure. Run
    // by hand on a display, they are skipped.
    inline bool displayIsAttached()
    {
        const bool attached = ! juce::Desktop::getInstance().getDisplays().displays.isEmpty();
        if (attached && std::getenv ("LORVANEQ_EXPECT_NO_DISPLAY") != nullptr)
            ADD_FAILURE() << "a display is attached to a run that must have none";
        return attached;
    }

    // An editor-sized window (800 x 430) of plain grey, with a probe button outside the
    // dialogs' area whose clicks are counted.
    class EditorStandIn : public juce::Component
    {
    public:
        EditorStandIn()
        {
            probe.setBounds (10, 10, 60, 20);
            probe.onClick = [this] { ++probeClicks; };
            addAndMakeVisible (probe);
            setSize (800, 430);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff6a7a8a)); }

        void showOnDesktop()
        {
            setTopLeftPosition (40, 40);
            addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            setVisible (true);
            toFront (true);
            pumpMessages (100);
        }

        juce::TextButton probe { "probe" };
        int probeClicks = 0;
    };

    // A test in a window: the stand-in editor on the desktop, with the children that
    // addChildren puts into it. Without an X display the test is skipped.
    class WindowTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs an X display (tools/test.sh runs the tests under Xvfb)";

            addChildren();
            editor.showOnDesktop();
        }

        virtual void addChildren() {}

        EditorStandIn editor;
    };

    // Mouse input through the peer of the component's window, as the platform layer
    // delivers it: hit testing, modal blocking and the button logic are the framework's.
    // The display's own pointer stays where it is (the framework reads it only while no
    // button is held, and the tests never rely on it), so tests cannot disturb each other.
    inline void sendMouse (juce::Component& target, juce::Point<int> localPosition, bool buttonDown,
                           juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        auto* peer = target.getPeer();
        ASSERT_NE (peer, nullptr) << "the component is not on the desktop";

        const auto position = peer->getComponent().getLocalPoint (&target, localPosition).toFloat();
        const auto modifiers = buttonDown ? button : juce::ModifierKeys();
        juce::ModifierKeys::currentModifiers = modifiers;

        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    inline void moveMouseTo (juce::Component& target, juce::Point<int> localPosition)
    {
        sendMouse (target, localPosition, false);
    }

    // A press of the button (left, right or middle) at the point.
    inline void pressMouse (juce::Component& target, juce::Point<int> localPosition,
                            juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        moveMouseTo (target, localPosition);
        sendMouse (target, localPosition, true, button);
    }

    inline void releaseMouse (juce::Component& target, juce::Point<int> localPosition)
    {
        sendMouse (target, localPosition, false);
    }

    inline void click (juce::Component& target)
    {
        const auto centre = target.getLocalBounds().getCentre();
        pressMouse (target, centre);
        releaseMouse (target, centre);
    }

    // A stacked strip whose frame k is filled with red k, so a snapshot tells the frame.
    inline juce::Image numberedStrip (int frameWidth, int frameHeight, int frameCount)
    {
        juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frameCount, true);
        juce::Graphics g (strip);

        for (int frame = 0; frame < frameCount; ++frame)
        {
            g.setColour (juce::Colour ((juce::uint8) frame, 0x40, 0x80));
            g.fillRect (0, frame * frameHeight, frameWidth, frameHeight);
        }

        return strip;
    }

    // The frame of a numbered strip that a component shows at the given point, or -1 where
    // it draws nothing.
    inline int frameShownAt (juce::Component& component, juce::Point<int> position)
    {
        const auto snapshot = component.createComponentSnapshot (component.getLocalBounds());
        const auto pixel = snapshot.getPixelAt (position.x, position.y);
        return pixel.getAlpha() == 0 ? -1 : (int) pixel.getRed();
    }

    inline int frameShown (juce::Component& component)
    {
        return frameShownAt (component, component.getLocalBounds().getCentre());
    }
}
