#include "TestSupport.h"

#include <chrono>
#include <thread>

using lorvaneq::testing::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

namespace
{
    // Polls until `done` holds; false when `timeout` passed first.
    template <typename Condition>
    bool waitUntil (Condition done, std::chrono::milliseconds timeout = std::chrono::seconds (20))
    {
        const auto end = std::chrono::steady_clock::now() + timeout;

        while (! done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        return true;
    }

    juce::String today() { return lorvaneq::updateCheckDateText (juce::Time::getCurrentTime()); }
}

class ProcessorUpdateCheck : public ::testing::Test
{
protected:
    juce::File stampFile() const { return home.dataFolder().getChildFile ("tmp.bin"); }

    // Records an automatic check for today, so that a new processor starts none.
    void recordCheckToday()
    {
        ASSERT_TRUE (stampFile().create());
        ASSERT_TRUE (stampFile().replaceWithText (today()));
    }

    TemporaryHome home;
};

TEST_F (ProcessorUpdateCheck, TheFirstConstructionOfTheDayChecksAndTheNextDoesNot)
{
    MakerServerStandIn standIn (Reply::text (200, "1.1"));

    auto first = std::make_unique<LorvaneqAudioProcessor>();
    EXPECT_EQ (stampFile().loadFileAsString(), today());
    ASSERT_TRUE (waitUntil ([&] { return first->getUpdateStatus() != lorvaneq::updateNotChecked; }));
    EXPECT_EQ (first->getUpdateStatus(), lorvaneq::updateAvailable);
    EXPECT_EQ (first->getUpdateMessage(), "A new update is available (version: 1.1).");

    // A host that builds an instance for a compatibility query and then the real one.
    auto second = std::make_unique<LorvaneqAudioProcessor>();
    second.reset();
    auto third = std::make_unique<LorvaneqAudioProcessor>();

    // A check of either would have reached the server by now.
    EXPECT_FALSE (waitUntil ([&] { return standIn.server.requestCount() > 1; }, std::chrono::milliseconds (500)));
    EXPECT_EQ (third->getUpdateStatus(), lorvaneq::updateNotChecked);
    EXPECT_EQ (standIn.server.targets(), std::vector<std::string> { "/verifyversion.asp?PID=VK3N" });
}

TEST_F (ProcessorUpdateCheck, AStampFromAnotherDayMakesTheCheckDue)
{
    ASSERT_TRUE (stampFile().create());
    ASSERT_TRUE (stampFile().replaceWithText (lorvaneq::updateCheckDateText (juce::Time::getCurrentTime() - juce::RelativeTime::days (1))));
    MakerServerStandIn standIn (Reply::text (200, "1.0.2"));

    LorvaneqAudioProcessor processor;

    EXPECT_TRUE (standIn.server.waitForRequests (1));
    EXPECT_EQ (stampFile().loadFileAsString(), today());
}

TEST_F (ProcessorUpdateCheck, CheckOnDemandPublishesAndNoAnswerKeepsTheLastMessage)
{
    recordCheckToday();
    MakerServerStandIn standIn (std::vector<Reply> { Reply::text (200, "1.0.2\r\n"), Reply::text (200, ""), Reply::text (404, "2.0") });
    LorvaneqAudioProcessor processor;
    EXPECT_EQ (processor.getUpdateStatus(), lorvaneq::updateNotChecked);
    EXPECT_TRUE (processor.getUpdateMessage().isEmpty());

    processor.checkForUpdate();
    EXPECT_EQ (processor.getUpdateStatus(), lorvaneq::updateUpToDate);
    EXPECT_EQ (processor.getUpdateMessage(), "You're up to date.\nVersion: 1.0.2");

    for (const char* reply : { "empty body", "not found" })
    {
        (void) processor.takeUpdateStatus();   // as the editor does once it has shown a result
        processor.checkForUpdate();
        EXPECT_EQ (processor.getUpdateStatus(), lorvaneq::updateNoAnswer) << reply;
        EXPECT_EQ (processor.getUpdateMessage(), "You're up to date.\nVersion: 1.0.2") << reply;
    }

    EXPECT_EQ (standIn.server.requestCount(), 3) << "the check on demand does not look at the date";
}

TEST_F (ProcessorUpdateCheck, DestroyingAnInstanceWhoseCheckWaitsOnASlowServer)
{
    // The server answers only when released, after the processor is gone: a worker
    // still waiting then would write into freed memory (AddressSanitizer reports it).
    MakerServerStandIn standIn (Reply::stall ("9.9.9"));
    auto processor = std::make_unique<LorvaneqAudioProcessor>();
    ASSERT_TRUE (standIn.server.waitForRequests (1));

    const auto start = std::chrono::steady_clock::now();
    processor.reset();
    const double destructionSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

    // Far below the request's own time-out: the destructor cancelled the request.
    EXPECT_LT (destructionSeconds, 2.5);

    standIn.server.release();
    EXPECT_TRUE (waitUntil ([&] { return standIn.server.finishedConnections() == 1; }));
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
}
