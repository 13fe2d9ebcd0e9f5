// The test host's entry: a temporary home for the plug-ins' files, and JUCE's message
// thread on the main thread, on which plug-ins are created, deleted and asked for
// their state, as in a host.

#include "TemporaryHome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

namespace
{
    // The plug-in keeps its files under HOME: a new temporary one for the run, with an
    // update check recorded for today there, so the modules' instances ask no server.
    class TemporaryHomeEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            home = std::make_unique<TemporaryHome> (true);
            ASSERT_TRUE (home->dataFolder().getChildFile ("tmp.bin").loadFileAsString().isNotEmpty());
        }

        void TearDown() override { home.reset(); }

        std::unique_ptr<TemporaryHome> home;
    };
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment());

    // As hosts do: a write to a pipe or socket whose reader has gone (JUCE's Linux
    // message queue wakes its loop through a socket pair) fails with an error instead
    // of ending the whole process.
    std::signal (SIGPIPE, SIG_IGN);

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
