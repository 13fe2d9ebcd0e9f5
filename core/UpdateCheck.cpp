/*
 * Runs the update check. A date stamp file decides whether the check is due. A GET to the maker's
 * server then returns a body, which is decoded, trimmed and accepted only when it is a dotted
 * version number. That number is compared with the running version to give a status and a message.
 * requestUpdateCheck chains the request, versionFromReply and judgeLatestVersion, so a failed or
 * unusable reply gives an empty version and thus the no-answer result.
 */
#include "UpdateCheck.h"

#include "MakerServer.h"

#include <limits>

namespace lorvaneq
{

namespace
{
    constexpr int maxVersionLength = 32;

    bool isAsciiWhiteSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }

    // Digits separated by single dots, starting and ending with a digit.
    bool isVersionNumber (const std::string& text) noexcept
    {
        if (text.empty() || text.size() > (size_t) maxVersionLength)
            return false;

        // afterDigit forbids a leading dot and two dots in a row, and the final return forbids a
        // trailing dot: "1.0.10" passes, while "1..0" and "1.0." fail.
        bool afterDigit = false;

        for (const char c : text)
        {
            if (c >= '0' && c <= '9')
                afterDigit = true;
            else if (c == '.' && afterDigit)
                afterDigit = false;
            else
                return false;
        }

        return afterDigit;
    }
}

juce::String updateCheckDateText (juce::Time time)
{
    return time.toString (true, false);
}

bool recordUpdateCheckDate (const juce::File& stampFile, const juce::String& today)
{
    if (stampFile.exists())
    {
        juce::StringArray lines;
        lines.addLines (stampFile.loadFileAsString());
        // An empty file gives an empty recorded date, which differs from any non-empty today, so
        // the check is due.
        const auto recorded = lines.isEmpty() ? juce::String() : lines[0];

        // Written through a temporary file beside it, so a failed write keeps the old date.
        stampFile.replaceWithText (today);
        return recorded != today;
    }

    // Also makes the data folder when it is missing. When nothing can be written
    // there, the check stays due at every construction.
    stampFile.create();
    stampFile.appendText (today);
    return true;
}

juce::String updateCheckAddress()
{
    return makerServerUrl (juce::String ("/verifyversion.asp?PID=") + makerProductId);
}

juce::String replyBodyText (const std::string& body)
{
    // createStringFromData takes an int size, so larger bodies are refused; an empty body gives
    // empty text and so no version.
    if (body.empty() || body.size() > (size_t) std::numeric_limits<int>::max())
        return {};

    return juce::String::createStringFromData (body.data(), (int) body.size());
}

juce::String versionFromReply (const HttpReply& reply)
{
    if (! reply.completed || reply.statusCode != 200)
        return {};

    const auto text = replyBodyText (reply.body).toStdString();
    auto first = text.begin();
    auto last = text.end();

    while (first != last && isAsciiWhiteSpace (*first))
        ++first;

    while (last != first && isAsciiWhiteSpace (*(last - 1)))
        --last;

    const std::string trimmed (first, last);
    return isVersionNumber (trimmed) ? juce::String (trimmed.c_str()) : juce::String();
}

UpdateCheckResult judgeLatestVersion (const juce::String& latestVersion, const juce::String& ownVersion)
{
    if (latestVersion.isEmpty())
        return {};

    // compareNatural with false compares without regard to case: "1.0.10" against "1.0.2" gives
    // above 0, so newer; an equal or older latest version counts as up to date.
    if (latestVersion.compareNatural (ownVersion, false) > 0)
        return { updateAvailable, "A new update is available (version: " + latestVersion + ")." };

    return { updateUpToDate, "You're up to date.\nVersion: " + latestVersion };
}

UpdateCheckResult requestUpdateCheck (const juce::String& ownVersion, const std::atomic<bool>* cancelled)
{
    const auto reply = httpGet (updateCheckAddress(), {}, cancelled);
    return judgeLatestVersion (versionFromReply (reply), ownVersion);
}

} // namespace lorvaneq
