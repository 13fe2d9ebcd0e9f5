// The test host's entry: a temporary home for the plug-ins' files, and JUCE's message
// thread on the main thread, on which plug-ins are created, deleted and asked for
// their state, as in a host.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // The plug-in keeps its files under HOME: point it at a temporary folder for the run.
    class TemporaryHomeEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getNonexistentChildFile ("lorvaneq-host-home", "", false);
            home.createDirectory();
            ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            ::unsetenv ("XDG_CONFIG_HOME");
        }

        void TearDown() override { home.deleteRecursively(); }

        juce::File home;
    };
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment());

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
