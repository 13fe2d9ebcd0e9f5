/*
 * Turns the processor's update status into one of the editor's dialogs. show takes the status once
 * and picks a notice or a download question. The question's answer comes back later, from the
 * message loop, to downloadConfirmed, which opens the download page through the prompts in force.
 */
#include "UpdateResultDialog.h"

#include "Processor.h"
#include "UserPrompts.h"
#include "menus/MainMenu.h"

namespace lorvaneq
{

namespace updateresult
{

void show (LorvaneqAudioProcessor& processor, InnerDialog& dialog)
{
    // One step: the status is taken before any dialog shows, whatever it was.
    switch (processor.takeUpdateStatus())
    {
        case lorvaneq::updateNoAnswer:
            // With no callback this is a notice, so the CANCEL text goes to the hidden negative
            // button.
            dialog.showDialog ("Network Error.",
                               "Unable to establish a connection to the server.\n"
                               "Please check your Internet connection and retry later.",
                               "OK", "CANCEL", nullptr);
            break;

        case lorvaneq::updateAvailable:
            // The lambda becomes the modal callback, and "Yes" answers 1.
            dialog.showDialog ("Version Information.",
                               processor.getUpdateMessage() + "\nDo you wish to download the update?",
                               "Yes", "No",
                               juce::ModalCallbackFunction::create ([] (int answer) { downloadConfirmed (answer); }));
            break;

        case lorvaneq::updateUpToDate:
            dialog.showDialog ("Version Information.", processor.getUpdateMessage(), "OK", "CANCEL", nullptr);
            break;

        // Any other status shows nothing, though it has still been taken.
        default:
            break;
    }
}

void downloadConfirmed (int answer)
{
    if (answer != 0)
        UserPrompts::current().openWebPage (mainmenu::updateDownloadPage());
}

}

} // namespace lorvaneq
