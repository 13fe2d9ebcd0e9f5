#pragma once

// The editor as the standalone program shows it: in a top-level window of its own, on a
// display that a real window manager manages (ctest runs these tests through
// tests/with-window-manager.sh), used with the real pointer and keyboard. Nothing is
// delivered to a component directly: the X server, the window manager and the framework
// decide where each click and key goes.

#include "EditorTestAccess.h"
#include "RealInput.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"
#include "editor/Editor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lorvaneq;

namespace uitest
{
    class EditorOnDesktopTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (input.isAvailable()) << "needs an X display with the test extension";
            ASSERT_TRUE (input.windowManagerRuns())
                << "needs a window manager: ctest runs these tests through tests/with-window-manager.sh";

            home = std::make_unique<TemporaryHome> (true);
            processor = std::make_unique<LorvaneqAudioProcessor>();
            processor->setRateAndBufferSizeDetails (44100.0, 512);
            processor->prepareToPlay (44100.0, 512);

            editor = dynamic_cast<LorvaneqAudioProcessorEditor*> (processor->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);

            window = std::make_unique<juce::DocumentWindow> ("Lorvane-Q", juce::Colours::black,
                                                             juce::DocumentWindow::closeButton, true);
            window->setUsingNativeTitleBar (false);
            window->setContentNonOwned (editor, true);
            window->setTopLeftPosition (20, 20);
            window->setVisible (true);
            ASSERT_TRUE (RealInput::waitUntil ([this] { return isActive (*window); }))
                << "the window manager makes the new window the active one";
        }

        void TearDown() override
        {
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);

            if (window != nullptr)
                window->clearContentComponent();
            window.reset();
            delete editor;
            editor = nullptr;
            processor.reset();
            home.reset();
            RealInput::pump (50);
        }

        // Whether the window manager names the component's window as the active one.
        bool isActive (juce::Component& component) { return input.activeWindow() == RealInput::windowOf (component); }

        // Where a point of the editor is on the screen.
        juce::Point<int> onScreen (juce::Point<int> inEditor) const { return editor->localPointToGlobal (inEditor); }

        static juce::Point<int> centreOnScreen (juce::Component& component)
        {
            return component.getScreenBounds().getCentre();
        }

        RealInput input;
        std::unique_ptr<TemporaryHome> home;
        std::unique_ptr<LorvaneqAudioProcessor> processor;
        LorvaneqAudioProcessorEditor* editor = nullptr;
        std::unique_ptr<juce::DocumentWindow> window;
    };
}
