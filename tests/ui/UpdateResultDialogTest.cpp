// The update check's outcome in the editor's dialog: a real processor asks a loopback
// server, the dialog shows what it found, and the download page goes to a stand-in browser.

#include "EditorTestSupport.h"
#include "PromptsStandIn.h"
#include "TestSupport.h"

using namespace lorvaneq;

namespace
{
    using namespace uitest;
    using Reply = lorvaneq::testing::LoopbackHttpServer::Reply;

    // Menu answers and opened pages go to prompts, which lives exactly as long as the fixture.
    class UpdateResultDialogTest : public EditorWindowTest
    {
    protected:
        // Runs the check against a server with this reply (none: no server answers).
        void checkWith (std::optional<Reply> reply)
        {
            // standIn lives only inside this block, so the reply can be given only while
            // checkForUpdate runs here. Without a reply, no server is set up at all.
            if (reply)
            {
                MakerServerStandIn standIn (*reply);
                processor->checkForUpdate();
            }
            else
            {
                processor->checkForUpdate();
            }
        }

        // The default 20 ms pump gives the dialog time to appear before the test reads it.
        void showResult()
        {
            Access::showUpdateCheckResult (*editor);
            pumpMessages();
        }

        // The click goes through the window's peer, and the 50 ms pump lets the dialog's button
        // callback run.
        void answer (juce::Button& button)
        {
            click (button);
            pumpMessages (50);
        }

        InnerDialog& dialog() { return Access::innerDialog (*editor); }

        PromptsStandIn prompts;
    };
}

TEST_F (UpdateResultDialogTest, EachOutcomeHasItsDialogAndIsShownOnce)
{
    struct Case
    {
        const char* name;
        std::optional<Reply> reply;
        const char* title;
        const char* message;
        const char* affirmative;
        bool question;
    };

    // Only a newer version asks a modal Yes/No question. An equal version and a failed connection
    // give a notice with only OK.
    for (const auto& c : {
             Case { "newer", Reply::text (200, "1.0.3"), "Version Information.",
                    "A new update is available (version: 1.0.3).\nDo you wish to download the update?", "Yes", true },
             Case { "same", Reply::text (200, "1.0.2"), "Version Information.",
                    "You're up to date.\nVersion: 1.0.2", "OK", false },
             Case { "no answer", std::nullopt, "Network Error.",
                    "Unable to establish a connection to the server.\nPlease check your Internet connection and retry later.",
                    "OK", false } })
    {
        SCOPED_TRACE (c.name);
        checkWith (c.reply);
        showResult();

        // Showing the result resets the status. This is what makes the second showResult below
        // find nothing.
        EXPECT_EQ (processor->getUpdateStatus(), lorvaneq::updateNotChecked) << "taken before the dialog shows";
        EXPECT_TRUE (dialog().isVisible());
        EXPECT_EQ (dialog().titleLabel.getText(), c.title);
        EXPECT_EQ (dialog().messageLabel.getText(), c.message);
        EXPECT_EQ (dialog().affirmativeButton.getButtonText(), c.affirmative);
        EXPECT_EQ (dialog().negativeButton.isVisible(), c.question);
        EXPECT_EQ (dialog().isCurrentlyModal (false), c.question);

        if (c.question)
        {
            EXPECT_EQ (dialog().negativeButton.getButtonText(), "No");
        }

        answer (dialog().affirmativeButton);

        // Shown once: a second call finds no outcome and shows nothing.
        showResult();
        // The longer pump gives any wrongly shown second dialog time to become visible before the
        // check.
        pumpMessages (200);
        EXPECT_FALSE (dialog().isVisible());
        EXPECT_FALSE (dialog().isCurrentlyModal (false));
    }
}

TEST_F (UpdateResultDialogTest, YesOpensTheDownloadPageAndNoOpensNothing)
{
    // The expected page is built from makerServerUrl, so it follows whatever server address is in
    // force.
    const auto downloadPage = lorvaneq::makerServerUrl ("/?a=downloads&d=zip&PID=VK3N");

    checkWith (Reply::text (200, "2.0"));
    showResult();
    answer (dialog().negativeButton);
    EXPECT_TRUE (prompts.pagesOpened.empty());

    // A fresh check is needed before testing Yes, because the first outcome was used up by the No
    // answer.
    checkWith (Reply::text (200, "2.0"));
    showResult();
    answer (dialog().affirmativeButton);
    EXPECT_EQ (prompts.pagesOpened, std::vector<juce::String> { downloadPage });
}
