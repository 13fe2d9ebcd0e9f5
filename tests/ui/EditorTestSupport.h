#pragma once

// The editor in a real window: a processor in a temporary home (its files go to a fresh
// folder), prepared for audio, with its editor built through createEditor and shown on
// the X display; mouse input with any buttons, as the platform layer delivers it; and a
// block of audio through the processor.

#include "EditorTestAccess.h"
#include "ProcessorTestAccess.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"
#include "editor/Editor.h"

#include <memory>

using namespace lorvaneq;

namespace uitest
{
    using Access = EditorTestAccess;

    class EditorWindowTest : public WindowTest
    {
    protected:
        void SetUp() override
        {
            WindowTest::SetUp();
            if (IsSkipped())
                return;

            home = std::make_unique<TemporaryHome> (true);
            processor = std::make_unique<LorvaneqAudioProcessor>();
            processor->setRateAndBufferSizeDetails (44100.0, 512);
            processor->prepareToPlay (44100.0, 512);
            openEditor();
        }

        void TearDown() override
        {
            closeEditor();
            processor.reset();
            home.reset();
        }

        void openEditor()
        {
            editor = dynamic_cast<LorvaneqAudioProcessorEditor*> (processor->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
            editor->toFront (true);
            pumpMessages (100);
        }

        void closeEditor()
        {
            // Leave no modal state behind.
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);

            delete editor;
            editor = nullptr;
            pumpMessages();
        }

        juce::File bankFile() const { return home->dataFolder().getChildFile ("LorvaneQ_DefaultBank.QZRBank"); }

        LorvaneqAudioProcessor::WejParameter& parameter (int index) { return processor->getWejParameter (index); }

        // Runs one block of silence through the processor and returns its peak.
        float peakOfOneBlock (int samples = 512)
        {
            juce::AudioBuffer<float> buffer (2, samples);
            buffer.clear();
            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);
            return buffer.getMagnitude (0, samples);
        }

        std::unique_ptr<TemporaryHome> home;
        std::unique_ptr<LorvaneqAudioProcessor> processor;
        LorvaneqAudioProcessorEditor* editor = nullptr;
    };

    // Mouse input through the window's peer with the given buttons held (none: a move or
    // a release).
    inline void sendMouseWith (juce::Component& target, juce::Point<int> localPosition, juce::ModifierKeys buttons)
    {
        auto* peer = target.getPeer();
        ASSERT_NE (peer, nullptr) << "the component is not on the desktop";

        const auto position = peer->getComponent().getLocalPoint (&target, localPosition).toFloat();
        juce::ModifierKeys::currentModifiers = buttons;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    inline void clickWith (juce::Component& target, juce::Point<int> localPosition, juce::ModifierKeys buttons)
    {
        sendMouseWith (target, localPosition, {});
        sendMouseWith (target, localPosition, buttons);
        sendMouseWith (target, localPosition, {});
    }

    inline void rightClick (juce::Component& target)
    {
        clickWith (target, target.getLocalBounds().getCentre(),
                   juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    }
}
