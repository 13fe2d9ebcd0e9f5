#pragma once

namespace lorvaneq
{

class EasterEggWindow;

// The one game window of the process, tied to the editors that can open it. Each holder
// (an editor, through its About screen) keeps a GameWindowHandle; the window opens only
// through a handle, and when the last handle goes the window is closed and deleted, so it
// never outlives the editors or the plug-in module. Message thread only.
class GameWindowHandle
{
public:
    GameWindowHandle() noexcept;
    ~GameWindowHandle();

    GameWindowHandle (const GameWindowHandle&) = delete;
    GameWindowHandle& operator= (const GameWindowHandle&) = delete;

    // Opens the game window centred on the display, above other windows, with the
    // keyboard on the game. While one is open, brings that one to the front instead.
    void openGameWindow();

    // The open game window, or null.
    static EasterEggWindow* getGameWindow();
    // How many handles there are.
    static int getHolderCount() noexcept;
};

} // namespace lorvaneq
