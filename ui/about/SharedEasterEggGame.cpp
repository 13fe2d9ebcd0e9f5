/*
 * Builds the one game, with its surface and random source, on first use and returns that same game
 * afterwards.
 */
#include "SharedEasterEggGame.h"

#include "LcdDrawing.h"

namespace lorvaneq
{

EasterEggGame& sharedEasterEggGame()
{
    static LcdFrameBufferSurface surface;
    static SystemRandomSource random;
    static EasterEggGame game (surface, random);
    return game;
}

} // namespace lorvaneq
