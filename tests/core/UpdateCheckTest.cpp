/*
 * Tests the once-a-day update check in two parts: the date text and the stamp file that decide
 * whether a check is due, then the request to the update server and how its reply is judged. The
 * date tests use a fixture whose stamp path lies three folders deep inside a temporary path that
 * is deleted after each test. Each request test puts a MakerServerStandIn in scope before calling
 * requestUpdateCheck, then reads the targets and request counts its LoopbackHttpServer recorded.
 * Any reply that cannot be read as a version must give updateNoAnswer with an empty message, and
 * no request may outlast didNotHangSeconds.
 */
#include "UpdateCheck.h"

#include "TestSupport.h"

#include <chrono>
#include <thread>

using namespace lorvaneq;
using lorvaneq::testing::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

namespace
{
    // The running version every request compares against; the table below treats 1.0.2 itself and
    // lower versions as up to date.
    const juce::String ownVersion ("1.0.2");

    // Seconds elapsed since start, measured on the steady clock so that changes to the system
    // clock cannot disturb the hang checks.
    double secondsSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // No request may keep its caller much beyond the check's few-second bound.
    constexpr double didNotHangSeconds = 20.0;
}

//==============================================================================
class UpdateCheckDate : public ::testing::Test
{
protected:
    // Only its path is used and nothing is created there, so the stamp's folders start out
    // missing.
    juce::TemporaryFile folder;
    juce::File stamp = folder.getFile().getChildFile ("PalisanderAcoustic").getChildFile ("Lorvane-Q").getChildFile ("tmp.bin");
    // Taken once when the fixture is built, so every call within one test compares against the
    // same text.
    const juce::String today = updateCheckDateText (juce::Time::getCurrentTime());

    // Removes the stamp and any folders recordUpdateCheckDate made, so the next test again starts
    // with nothing on disk.
    void TearDown() override { folder.getFile().deleteRecursively(); }
};

TEST (UpdateCheckDateText, IsDayMonthYearWithoutLeadingZero)
{
    // juce::Time counts months from 0: month 2 is March, 11 is December and 0 is January. The hour
    // and minute never appear in the text.
    EXPECT_EQ (updateCheckDateText (juce::Time (2025, 2, 7, 13, 5)), "7 Mar 2025");
    EXPECT_EQ (updateCheckDateText (juce::Time (2024, 11, 31, 23, 59)), "31 Dec 2024");
    EXPECT_EQ (updateCheckDateText (juce::Time (2026, 0, 1, 0, 0)), "1 Jan 2026");
}

TEST_F (UpdateCheckDate, MissingFileIsDueAndGetsTodayWithNoLineEnd)
{
    // Proves the call has to create the missing folders itself.
    ASSERT_FALSE (stamp.getParentDirectory().exists());

    EXPECT_TRUE (recordUpdateCheckDate (stamp, today));

    ASSERT_TRUE (stamp.existsAsFile());
    juce::MemoryBlock bytes;
    ASSERT_TRUE (stamp.loadFileAsData (bytes));
    // A byte-exact comparison, so a trailing line end written after the date would fail here.
    EXPECT_EQ (bytes.toString(), today);
}

TEST_F (UpdateCheckDate, DueOnlyWhenTheFirstLineIsNotToday)
{
    const auto yesterday = updateCheckDateText (juce::Time::getCurrentTime() - juce::RelativeTime::days (1));

    // Only an exact, case-sensitive match of the first line counts as already checked today, with
    // a trailing CR allowed. A leading blank line makes the first line empty, so that case is due.
    const struct { const char* what; juce::String content; bool due; } cases[] = {
        { "today", today, false },
        { "today, then more lines", today + "\r\nsomething else\nand more", false },
        { "today, CR line end", today + "\r", false },
        { "yesterday", yesterday, true },
        { "empty", "", true },
        { "today in other letter case", today.toUpperCase(), true },
        { "today after a blank line", "\n" + today, true },
    };

    for (const auto& c : cases)
    {
        // create makes the parent folders on the first pass; later passes find the file already
        // there.
        ASSERT_TRUE (stamp.create());
        // No Unicode header and a null line-end argument, so each case's CR and LF bytes reach the
        // file unchanged.
        ASSERT_TRUE (stamp.replaceWithText (c.content, false, false, nullptr));

        EXPECT_EQ (recordUpdateCheckDate (stamp, today), c.due) << c.what;
        // Whether the check was due or not, every case leaves the file holding today's text alone.
        EXPECT_EQ (stamp.loadFileAsString(), today) << c.what << ": the file is rewritten to today alone";
    }
}

TEST_F (UpdateCheckDate, SecondCallOnTheSameDayIsNotDue)
{
    EXPECT_TRUE (recordUpdateCheckDate (stamp, today));
    EXPECT_FALSE (recordUpdateCheckDate (stamp, today));
}

//==============================================================================
TEST (UpdateCheckRequest, AsksForTheProductAndJudgesTheAnswerInNaturalOrder)
{
    // Natural order compares the version number by number. 1.0.10 is newer than 1.0.2 although it
    // sorts lower as text, and shorter versions such as 1.1 or 2 still compare. White space and a
    // byte-order mark around the number are ignored.
    const struct { const char* body; int status; const char* message; } cases[] = {
        { "1.0.10", updateAvailable, "A new update is available (version: 1.0.10)." },
        { "1.1", updateAvailable, "A new update is available (version: 1.1)." },
        { "2", updateAvailable, "A new update is available (version: 2)." },
        { "1.0.2", updateUpToDate, "You're up to date.\nVersion: 1.0.2" },
        { "1.0.1", updateUpToDate, "You're up to date.\nVersion: 1.0.1" },
        { "0.9", updateUpToDate, "You're up to date.\nVersion: 0.9" },
        { " \r\n1.0.3\r\n\t", updateAvailable, "A new update is available (version: 1.0.3)." },
        { "1.0.2\n", updateUpToDate, "You're up to date.\nVersion: 1.0.2" },
        // A page saved with a byte-order mark: the text is read past it.
        { "\xef\xbb\xbf" "1.0.3", updateAvailable, "A new update is available (version: 1.0.3)." },
        { "\xef\xbb\xbf" "1.0.2\r\n", updateUpToDate, "You're up to date.\nVersion: 1.0.2" },
    };

    for (const auto& c : cases)
    {
        MakerServerStandIn s (Reply::text (200, c.body), 1);
        const auto result = requestUpdateCheck (ownVersion);

        EXPECT_EQ (result.status, c.status) << c.body;
        EXPECT_EQ (result.message, juce::String (c.message)) << c.body;
        // Every request asks for this one path with its product query and nothing else.
        EXPECT_EQ (s.server.targets(), std::vector<std::string> { "/verifyversion.asp?PID=VK3N" });
    }
}

TEST (UpdateCheckRequest, ABodyIsReadAsTextTheWayTheFrameworkReadsIt)
{
    // These build a UTF-16 body from ASCII: the FF FE or FE FF mark comes first. Each character is
    // then paired with a zero byte placed after it (little-endian) or before it (big-endian).
    const auto utf16le = [] (const std::string& ascii) { std::string out ("\xff\xfe"); for (char c : ascii) { out += c; out += '\0'; } return out; };
    const auto utf16be = [] (const std::string& ascii) { std::string out ("\xfe\xff"); for (char c : ascii) { out += '\0'; out += c; } return out; };

    // Only one leading mark is stripped, so a second mark stays in the text and spoils the number.
    // A lone 0xE9 byte is not valid UTF-8 and yields no version at all.
    const struct { const char* what; std::string body; const char* version; } cases[] = {
        { "UTF-8", "1.0.3", "1.0.3" },
        { "UTF-8 with its byte-order mark", "\xef\xbb\xbf" "1.0.3", "1.0.3" },
        { "UTF-8 mark, then white space", "\xef\xbb\xbf" " 1.0.3\r\n", "1.0.3" },
        { "UTF-16, little-endian mark", utf16le ("1.0.3\r\n"), "1.0.3" },
        { "UTF-16, big-endian mark", utf16be ("1.0.3"), "1.0.3" },
        { "a byte-order mark alone", "\xef\xbb\xbf", "" },
        { "two byte-order marks", "\xef\xbb\xbf\xef\xbb\xbf" "1.0.3", "" },
        { "not UTF-8", "1.0.3\xe9", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (versionFromReply ({ true, 200, c.body }), juce::String (c.version)) << c.what;

    // The same through the request: a UTF-16 page from the server.
    MakerServerStandIn s (Reply::text (200, utf16le ("1.1")), 1);
    EXPECT_EQ (requestUpdateCheck (ownVersion).status, updateAvailable);
}

TEST (UpdateCheckRequest, RepliesThatNameNoVersionGiveNoAnswer)
{
    // The 404 and 500 cases carry a valid number, so the status alone must refuse them. The 8000
    // spaces of padding push an otherwise valid version past the body's size cap.
    const struct { const char* what; Reply reply; } cases[] = {
        { "empty body", Reply::text (200, "") },
        { "white space only", Reply::text (200, " \r\n") },
        { "not found, with a version", Reply::text (404, "1.0.3") },
        { "server error", Reply::text (500, "1.0.3") },
        { "an error page", Reply::text (200, "<html><body>Service unavailable</body></html>") },
        { "text after the number", Reply::text (200, "1.0.3 beta") },
        { "dots without digits", Reply::text (200, "1..3") },
        { "overlong number", Reply::text (200, std::string (40, '1')) },
        { "a version padded beyond the size cap", Reply::text (200, "1.0.3" + std::string (8000, ' ')) },
        { "a body that never ends", Reply::endlessBody() },
    };

    for (const auto& c : cases)
    {
        MakerServerStandIn s (c.reply, 1);
        const auto start = std::chrono::steady_clock::now();
        const auto result = requestUpdateCheck (ownVersion);

        EXPECT_EQ (result.status, updateNoAnswer) << c.what;
        EXPECT_TRUE (result.message.isEmpty()) << c.what;
        // The endless body must be cut off within the bound rather than read to an end that never
        // comes.
        EXPECT_LT (secondsSince (start), didNotHangSeconds) << c.what;
    }
}

TEST (UpdateCheckRequest, FollowsARedirection)
{
    // Two replies in turn for two requests: the redirect first, then the version from the new
    // target.
    MakerServerStandIn s (std::vector<Reply> { Reply::redirect ("/moved"), Reply::text (200, "1.1") }, 2);

    EXPECT_EQ (requestUpdateCheck (ownVersion).status, updateAvailable);
    EXPECT_EQ (s.server.targets(), (std::vector<std::string> { "/verifyversion.asp?PID=VK3N", "/moved" }));
}

TEST (UpdateCheckRequest, GivesUpAfterFiveRedirections)
{
    // Eight replies are ready, but the count below shows the sixth request is the last one sent:
    // the first request plus five redirections.
    MakerServerStandIn s (Reply::redirect ("/again"), 8);

    EXPECT_EQ (requestUpdateCheck (ownVersion).status, updateNoAnswer);
    EXPECT_EQ (s.server.requestCount(), 6);
}

TEST (UpdateCheckRequest, NoServerGivesNoAnswer)
{
    std::string address;
    {
        // Zero requests are allowed; the server exists only to supply an address. It is destroyed
        // at the end of this block, so nothing listens there afterwards.
        LoopbackHttpServer closed (Reply::text (200, "1.1"), 0);
        address = closed.baseAddress();
    }
    MakerServerOverride pointingAtNothing (address);
    EXPECT_EQ (requestUpdateCheck (ownVersion).status, updateNoAnswer);
}

TEST (UpdateCheckRequest, ASlowServerIsGivenUpWithinTheBound)
{
    // The stall never answers. The drip keeps the connection busy without ever finishing the
    // header, so only an overall time limit can end it.
    const struct { const char* what; Reply reply; } cases[] = {
        { "no reply at all", Reply::stall ("1.1") },
        { "header lines dripping in for ever", Reply::dripHeaders() },
    };

    for (const auto& c : cases)
    {
        MakerServerStandIn s (c.reply, 1);
        const auto start = std::chrono::steady_clock::now();

        EXPECT_EQ (requestUpdateCheck (ownVersion).status, updateNoAnswer) << c.what;
        EXPECT_LT (secondsSince (start), didNotHangSeconds) << c.what;
        // Giving up must not be followed by a retry.
        EXPECT_EQ (s.server.requestCount(), 1) << c.what;
    }
}

TEST (UpdateCheckRequest, CancellingEndsAWaitingRequestAtOnce)
{
    MakerServerStandIn s (Reply::stall ("1.1"), 1);
    std::atomic<bool> cancelled { false };
    // Values no real result carries, so the checks below prove the thread wrote its result.
    UpdateCheckResult result { -1, "untouched" };

    std::thread asking ([&] { result = requestUpdateCheck (ownVersion, &cancelled); });
    // Cancel only once the server holds the request, so the flag interrupts a wait already in
    // progress rather than a request not yet sent.
    ASSERT_TRUE (s.server.waitForRequests (1));

    // Timed from the cancel, not from when the request started.
    const auto start = std::chrono::steady_clock::now();
    cancelled = true;
    asking.join();

    // Well inside the request's own time-out: the cancel, not the time-out, ended it.
    EXPECT_LT (secondsSince (start), 2.5);
    EXPECT_EQ (result.status, updateNoAnswer);
}
