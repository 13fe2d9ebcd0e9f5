// The test host's entry: a temporary home for the plug-ins' files, and JUCE's message
// thread on the main thread, on which plug-ins are created, deleted and asked for
// their state, as in a host.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace
{
    // The plug-in keeps its files under HOME: point it at a new temporary folder for the
    // run (made atomically, as test processes run side by side), with an update check
    // recorded for today there, so the modules' instances ask no server.
    class TemporaryHomeEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("lorvaneq-host-home-XXXXXX").getFullPathName().toStdString();
            ASSERT_NE (::mkdtemp (pattern.data()), nullptr);
            home = juce::File (pattern);
            ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            ::unsetenv ("XDG_CONFIG_HOME");

            const auto stamp = home.getChildFile (".config/PalisanderAcoustic/Lorvane-Q/tmp.bin");
            ASSERT_TRUE (stamp.create());
            ASSERT_TRUE (stamp.replaceWithText (juce::Time::getCurrentTime().toString (true, false)));
        }

        void TearDown() override { home.deleteRecursively(); }

        juce::File home;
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
