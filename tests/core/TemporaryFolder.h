#pragma once

#include <juce_core/juce_core.h>

// A fresh, empty folder under the system's temporary folder, deleted with its content at
// the end of the test.
struct TemporaryFolder
{
    TemporaryFolder()
    {
        folder.createDirectory();
    }

    ~TemporaryFolder()
    {
        folder.deleteRecursively();
    }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    // Names of everything in the folder, hidden files included.
    juce::StringArray names() const
    {
        juce::StringArray result;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            result.add (f.getFileName());
        result.sort (false);
        return result;
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("lorvaneq-test", {}, false);
};
