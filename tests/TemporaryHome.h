#pragma once

// A temporary home folder for test programs (the core tests, the test host, the fuzz
// targets and the benchmarks): on Linux the processor keeps its files under HOME, so
// pointing HOME here keeps every file it reads and writes in a fresh folder, never the
// real one. On Windows the shell's application-data folder cannot be moved for one
// process, so the processors this process makes are pointed at the folder in code.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
 #include "platform/DataFolder.h"
 #include <direct.h>
#else
 #include <sys/stat.h>
#endif

// A new, empty folder under the system's temporary folder. Its name is random, so test
// processes that ctest runs side by side never pick the same one.
inline juce::File makeUniqueTemporaryFolder (const juce::String& prefix)
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    juce::File folder;

    // mkdir fails when the folder exists, so a folder made here belongs to no one else.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        folder = temp.getChildFile (prefix + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));

       #ifdef _WIN32
        if (::_wmkdir (folder.getFullPathName().toWideCharPointer()) == 0)
            break;
       #else
        if (::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0)
            break;
       #endif
    }

    return folder;
}

// Points HOME at a new temporary folder and unsets XDG_CONFIG_HOME for its lifetime
// (on Windows: points this process's data folder at it); restores both and deletes the
// folder afterwards. With updateCheckDoneToday, today's automatic update check is
// recorded in the data folder, so no instance made under this home asks a server.
class TemporaryHome
{
public:
    explicit TemporaryHome (bool updateCheckDoneToday = false)
        : folder (makeUniqueTemporaryFolder ("lorvaneq-home"))
    {
       #ifdef _WIN32
        lorvaneq::setApplicationDataFolderOverride (folder.getFullPathName());
       #else
        savedHome = readVariable ("HOME");
        savedXdgConfigHome = readVariable ("XDG_CONFIG_HOME");
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
       #endif

        if (updateCheckDoneToday)
        {
            const auto stamp = dataFolder().getChildFile ("tmp.bin");
            (void) stamp.create();
            (void) stamp.replaceWithText (juce::Time::getCurrentTime().toString (true, false));
        }
    }

    ~TemporaryHome()
    {
       #ifdef _WIN32
        lorvaneq::setApplicationDataFolderOverride ({});
       #else
        restoreVariable ("HOME", savedHome);
        restoreVariable ("XDG_CONFIG_HOME", savedXdgConfigHome);
       #endif
        folder.deleteRecursively();
    }

    // The application-data folder under this home, and where the processor keeps its
    // files in it.
   #ifdef _WIN32
    juce::File applicationDataFolder() const { return folder; }
   #else
    juce::File applicationDataFolder() const { return folder.getChildFile (".config"); }
   #endif
    juce::File dataFolder() const { return applicationDataFolder().getChildFile ("PalisanderAcoustic/Lorvane-Q"); }

    const juce::File folder;

private:
   #ifndef _WIN32
    static std::optional<std::string> readVariable (const char* name)
    {
        if (const char* value = std::getenv (name))
            return std::string (value);
        return std::nullopt;
    }

    static void restoreVariable (const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    std::optional<std::string> savedHome, savedXdgConfigHome;
   #endif
};
