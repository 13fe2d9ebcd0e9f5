// The test host's entry: a data folder for the plug-ins' files with today's update check
// recorded in it, and JUCE's message thread on the main thread, on which plug-ins are
// created, deleted and asked for their state, as in a host.

#include "HostSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#ifdef _WIN32
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include "TemporaryHome.h"
#endif

namespace
{
#ifdef _WIN32
    bool runsUnderWine()
    {
        const auto ntdll = GetModuleHandleW (L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress (ntdll, "wine_get_version") != nullptr;
    }

    // The modules keep their files in the user's roaming application-data folder, which
    // no test can move for them. So the test host runs only under Wine, where that folder
    // belongs to the Wine prefix the tests run in (a prefix of their own, made by the
    // build), and records today's update check there, so the modules ask no server.
    class RoamingDataFolderEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            ASSERT_TRUE (runsUnderWine()) << "the Windows test host runs under Wine only: it writes into the user's data folder";
            // The test host's shards run side by side in one prefix: another one may make
            // the folder, or write the same date, at the same moment.
            const auto folder = modulesDataFolder();
            (void) folder.createDirectory();
            ASSERT_TRUE (folder.isDirectory());

            const auto stamp = folder.getChildFile ("tmp.bin");
            const auto today = juce::Time::getCurrentTime().toString (true, false);
            bool recorded = false;
            for (int attempt = 0; attempt < 20 && ! recorded; ++attempt)
            {
                recorded = stamp.replaceWithText (today) || stamp.loadFileAsString() == today;
                if (! recorded)
                    juce::Thread::sleep (50);
            }
            ASSERT_TRUE (recorded) << "today's update check could not be recorded in " << stamp.getFullPathName();
        }
    };
#else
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
#endif
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
   #ifdef _WIN32
    ::testing::AddGlobalTestEnvironment (new RoamingDataFolderEnvironment());
   #else
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment());

    // As hosts do: a write to a pipe or socket whose reader has gone (JUCE's Linux
    // message queue wakes its loop through a socket pair) fails with an error instead
    // of ending the whole process.
    std::signal (SIGPIPE, SIG_IGN);
   #endif

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
