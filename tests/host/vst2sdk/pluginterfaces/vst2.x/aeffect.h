// The VST2 interface for the test host, from Debian's free headers (fst-dev), with one
// change: fst declares VstSpeakerArrangement with a flexible speaker array, while JUCE's
// hosting code sizes its arrangements as sizeof (VstSpeakerArrangement) plus room for
// speakers beyond eight, as the original interface declares eight. The hosting side gets
// the eight-speaker layout here, so those allocations hold what is written into them.
// (The plug-in side, JUCE's VST2 client, sizes its arrangements itself and uses fst as is.)
#pragma once

#define VstSpeakerArrangement fstFlexibleSpeakerArrangement
#include <pluginterfaces/fst/aeffect.h>
#undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};
