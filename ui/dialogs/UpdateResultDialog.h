#pragma once

#include "InnerDialog.h"

namespace lorvaneq
{

class LorvaneqAudioProcessor;

// The outcome of the last update check, shown in the editor's dialog. Message thread.
namespace updateresult
{
    // Takes the processor's update status (leaving "no check yet" behind, so an outcome is
    // shown once) and shows it: "Network Error." for no answer, the question whether to
    // download for a newer version, the version notice when up to date, nothing for "no
    // check yet".
    void show (LorvaneqAudioProcessor& processor, InnerDialog& dialog);

    // The answer to the download question: a non-zero answer opens the download page.
    void downloadConfirmed (int answer);
}

} // namespace lorvaneq
