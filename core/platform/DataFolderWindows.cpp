#include "DataFolder.h"

#include "WindowsApi.h"
#include <shlobj.h>

namespace lorvaneq
{

juce::String userApplicationDataFolder()
{
    // The user's roaming application-data folder, as the shell names it; it is not
    // created here when it does not exist.
    WCHAR path[MAX_PATH + 1] = {};

    if (! SHGetSpecialFolderPathW (nullptr, path, CSIDL_APPDATA, FALSE) || path[0] == 0)
        return {};

    const auto folder = juce::File (juce::String (path)).getFullPathName();
    return juce::File::isAbsolutePath (folder) ? folder : juce::String();
}

} // namespace lorvaneq
