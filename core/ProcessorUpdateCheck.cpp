// The processor's daily update check: the date file and publishing the outcome.

#include "Processor.h"

#include "platform/DataFolder.h"

namespace lorvaneq
{

bool LorvaneqAudioProcessor::isUpdateCheckDue()
{
    const auto path = dataFilePath (dataFolder, "tmp.bin");

    // Without a data folder nothing is recorded, so the check is due every time.
    if (path.isEmpty())
        return true;

    return lorvaneq::recordUpdateCheckDate (juce::File (path),
                                            lorvaneq::updateCheckDateText (juce::Time::getCurrentTime()));
}

void LorvaneqAudioProcessor::checkForUpdate()
{
    const auto result = lorvaneq::requestUpdateCheck (JucePlugin_VersionString, &updateWorker.cancelled);

    const std::lock_guard<std::mutex> publishing (updatePublishLock);

    // No answer leaves the text of an earlier answer in place.
    if (result.status != lorvaneq::updateNoAnswer)
        updateMessage.set (result.message);

    // Release: a reader that sees 1 or 2 also sees the text set above.
    updateStatus.store (result.status, std::memory_order_release);
}

int LorvaneqAudioProcessor::getUpdateStatus() const noexcept
{
    // Acquire: with 1 or 2, the message read after this is the one that goes with it.
    return updateStatus.load (std::memory_order_acquire);
}

juce::String LorvaneqAudioProcessor::getUpdateMessage() const
{
    return updateMessage.get();
}

int LorvaneqAudioProcessor::takeUpdateStatus() noexcept
{
    return updateStatus.exchange (lorvaneq::updateNotChecked, std::memory_order_acq_rel);
}

} // namespace lorvaneq
