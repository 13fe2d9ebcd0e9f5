// The framework's Linux windows paint from a timer of their own: nothing to keep.

#include "WindowRepaintKeeper.h"

namespace lorvaneq
{

struct WindowRepaintKeeper::Watch
{
};

WindowRepaintKeeper::WindowRepaintKeeper (juce::Component&) {}

WindowRepaintKeeper::~WindowRepaintKeeper() = default;

} // namespace lorvaneq
