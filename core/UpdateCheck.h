#pragma once

#include "HttpGet.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace lorvaneq
{

// Values of the processor's `updateStatus`.
enum UpdateCheckStatus : int
{
    updateNotChecked = -1, // no check has finished, or the editor has shown the last result
    updateNoAnswer   = 0,  // no connection, an error, or a reply that names no version
    updateAvailable  = 1,  // the server names a newer version
    updateUpToDate   = 2   // the server names this version or an older one
};

struct UpdateCheckResult
{
    int status = updateNoAnswer;
    juce::String message; // empty with updateNoAnswer: the processor's message then stays as it is
};

// The date text recorded in "tmp.bin": day of the month without a leading zero,
// English three-letter month, four-digit year ("7 Mar 2025"), in local time.
juce::String updateCheckDateText (juce::Time);

// Whether the daily check is due given the date file `stampFile`: it is when the
// file's first line differs from `today`. Rewrites the file to hold exactly
// `today` (no line end) in every case, creating it and its folder when missing.
bool recordUpdateCheckDate (const juce::File& stampFile, const juce::String& today);

// The address the check asks: the maker's server, "/verifyversion.asp?PID=VK3N".
juce::String updateCheckAddress();

// A reply body as text, decoded the way the framework reads a text stream: UTF-16
// when it starts with a UTF-16 byte-order mark (either byte order), otherwise UTF-8
// with a leading UTF-8 byte-order mark dropped (bytes that are not UTF-8 read as
// Windows-1252). Shared by every platform's request.
juce::String replyBodyText (const std::string& body);

// The version number a reply names: its body as text (replyBodyText) with
// surrounding white space trimmed, when the request completed with status 200 and
// that text is digits separated by dots (at most 32 characters). Empty for
// anything else.
juce::String versionFromReply (const HttpReply&);

// The outcome for `latestVersion` (empty = no answer) against `ownVersion`,
// compared in natural order, so "1.0.10" is newer than "1.0.2".
UpdateCheckResult judgeLatestVersion (const juce::String& latestVersion, const juce::String& ownVersion);

// Asks the maker's server and judges the answer against `ownVersion`. Blocks the
// calling thread for at most a few seconds; setting `cancelled` from another
// thread ends it within milliseconds with no answer.
UpdateCheckResult requestUpdateCheck (const juce::String& ownVersion, const std::atomic<bool>* cancelled = nullptr);

} // namespace lorvaneq
