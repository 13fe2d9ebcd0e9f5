#pragma once

#include "about/game/EasterEggGame.h"

namespace lorvaneq
{

// The one falling-blocks game of the process: it draws into the shared LCD frame buffer
// and deals its pieces from the system's random device. Message thread only.
EasterEggGame& sharedEasterEggGame();

} // namespace lorvaneq
