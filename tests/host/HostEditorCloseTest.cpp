// A host closes a module's editor and deletes the instance while a part of the editor
// shows (a question, a notice, the settings panel, the game), as it does when its window
// or the project is closed: the host lives on, and the settings are written as with
// nothing open. The parts are opened by a person at the display, with a real window
// manager (ctest runs these tests through tests/with-window-manager.sh).
//
// A window of the plug-in being taken down while its timers still run fails only in some
// rounds: each part is shown and closed over many rounds, the question most (set
// LORVANEQ_CLOSE_ROUNDS to run every part that many rounds).
//
// The menus and the slot list run modal loops on the host's thread that runs the editor:
// a host closes then from another thread of its own. The VST2 module is driven through its
// interface for that, by a host that gives the editor its idle calls from its message
// thread and closes from another.

#include "HostedEditorFixture.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
    using namespace hostededitor;

    // How long a part may take to show on a busy machine.
    constexpr int partShowsWithinMs = 10000;

    int roundsOr (int rounds)
    {
        const auto* asked = std::getenv ("LORVANEQ_CLOSE_ROUNDS");
        return asked != nullptr && std::atoi (asked) > 0 ? std::atoi (asked) : rounds;
    }

    class HostedEditorClose : public HostedEditorFixture
    {
    protected:
        // What the person opens before the host closes: true once it shows.
        struct Part
        {
            const char* what;
            int rounds;
            std::function<bool (RealInput&)> open;
        };

        // Opens the part, then the host takes the editor down and deletes the instance,
        // round after round, in both of a host's orders.
        void closeWhileEachShows (std::initializer_list<Part> parts)
        {
            const auto settingsFile = modulesDataFolder().getChildFile ("Settings.xml");

            for (const auto& part : parts)
            {
                const int rounds = roundsOr (part.rounds);
                for (int round = 0; round < rounds && ! HasFatalFailure(); ++round)
                {
                    SCOPED_TRACE (juce::String (part.what) + ", round " + juce::String (round + 1) + " of "
                                  + juce::String (rounds));
                    openEditorInAWindow();
                    ASSERT_FALSE (HasFatalFailure());
                    ASSERT_TRUE (! settingsFile.exists() || settingsFile.deleteFile());

                    bool shows = false;
                    actAsAPerson ([&] (RealInput& hands) { shows = part.open (hands); });
                    EXPECT_TRUE (shows) << part.what << " shows";

                    deleteInstanceAsAHostDoes (round % 2 == 0);
                    EXPECT_TRUE (settingsFile.existsAsFile()) << "the settings are written as with nothing open";
                }
            }
        }

        // Waits for the colour at the point to change after the action.
        bool showsAfter (RealInput& hands, juce::Point<int> onScreenPoint, const std::function<void()>& action)
        {
            const auto before = hands.colourAt (onScreenPoint);
            action();
            return hands.waitForChangeAt (onScreenPoint, before, partShowsWithinMs) != before;
        }
    };

    TEST_P (HostedEditorClose, TheHostLivesOnWhenItClosesTheEditorWhileAPartOfItShows)
    {
        // The game window (640 x 480) opens centred on the 1280 x 1024 screen.
        const juce::Point<int> inTheGame { 690, 540 };
        const juce::Point<int> productBadge { 100, 25 }, gameCorner { 790, 420 };

        closeWhileEachShows ({
            { "the question", 8, [&] (RealInput& hands)
              {
                  return showsAfter (hands, onScreen (insideMessageBox),
                                     [&] { chooseFromMainMenu (hands, resetProgramItem, insideMessageBox); });
              } },
            { "a notice", 2, [&] (RealInput& hands)
              {
                  return showsAfter (hands, onScreen (insideMessageBox), [&] { hands.clickAt (onScreen (writeKey)); });
              } },
            { "the settings panel", 2, [&] (RealInput& hands)
              {
                  return showsAfter (hands, onScreen (settingsClose),
                                     [&] { chooseFromMainMenu (hands, globalSettingsItem, settingsClose); });
              } },
            { "the game", 2, [&] (RealInput& hands)
              {
                  return showsAfter (hands, onScreen ({ 400, 200 }), [&] { hands.clickAt (onScreen (productBadge)); })
                      && showsAfter (hands, inTheGame, [&] { hands.clickAt (onScreen (gameCorner)); });
              } },
        });
    }

    INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedEditorClose, ::testing::Values (vst3Module, vst2Module));

    // The VST2 module loaded and driven through its interface: the editor in a window of
    // the host's, its idle calls from the host's message thread, and the close from
    // another thread of the host's.
    class Vst2Host
    {
    public:
        Vst2Host()
        {
            if (! library.open (LORVANEQ_VST2_MODULE))
                return;
            if (auto* entry = reinterpret_cast<AEffect* (*) (audioMasterCallback)> (library.getFunction ("VSTPluginMain")))
                effect = entry (answer);
            if (effect == nullptr)
                return;
            call (effOpen);
            call (effSetSampleRate, 0, 0, nullptr, 44100.0f);
            call (effSetBlockSize, 0, 512);
            call (effMainsChanged, 0, 1);

            window.setSize (800, 430);
            window.setTopLeftPosition (20, 20);
            window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            window.setVisible (true);
            window.toFront (true);
            call (effEditOpen, 0, 0, window.getWindowHandle());
            idle.startTimer (20);
        }

        ~Vst2Host()
        {
            idle.stopTimer();
            if (effect != nullptr && ! closing)
            {
                // A test that ended early: the host still closes as hosts do.
                closing = true;
                call (effEditClose);
                call (effClose);
            }
            window.removeFromDesktop();
        }

        bool isOpen() const { return effect != nullptr; }

        VstIntPtr call (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
        {
            return effect->dispatcher (effect, opcode, index, value, ptr, opt);
        }

        // The idle calls stop, the editor is closed (or not: the plug-in deleted with it
        // open) and the plug-in deleted. From a thread of the host's other than its message
        // thread, the editor is closed first only once the message thread has noticed.
        void close (bool editorFirst)
        {
            closing = true;
            if (editorFirst)
            {
                call (effEditClose);
                while (! idleStopped)
                    juce::Thread::sleep (5);
            }
            call (effClose);
        }

        juce::Point<int> onScreen (juce::Point<int> inEditor) const { return window.getScreenPosition() + inEditor; }
        RealInput::NativeWindow nativeWindow() { return RealInput::windowOf (window); }

    private:
        static VstIntPtr answer (AEffect*, int opcode, int, VstIntPtr, void*, float)
        {
            return opcode == audioMasterVersion ? 2400 : 0;
        }

        struct Idle : juce::Timer
        {
            explicit Idle (Vst2Host& h) : host (h) {}
            void timerCallback() override
            {
                if (host.closing)
                    host.idleStopped = true;
                else
                    host.call (effEditIdle);
            }
            Vst2Host& host;
        };

        // The host's window is black where the plug-in's window does not yet show.
        struct HostsWindow : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
        };

        juce::DynamicLibrary library;
        AEffect* effect = nullptr;
        HostsWindow window;
        std::atomic<bool> closing { false }, idleStopped { false };
        Idle idle { *this };
    };

    // Hosts find the VST2 module under either of its entry names: the plug-in each makes
    // takes the host's calls the same way.
    TEST (HostedEditorCloseEntryPoints, BothEntryNamesMakeThePluginAlike)
    {
        juce::DynamicLibrary library;
        ASSERT_TRUE (library.open (LORVANEQ_VST2_MODULE));

        std::vector<AEffect*> effects;
        for (const auto* name : { "VSTPluginMain", "main" })
        {
            auto* entry = reinterpret_cast<AEffect* (*) (audioMasterCallback)> (library.getFunction (name));
            ASSERT_NE (entry, nullptr) << name;
            effects.push_back (entry ([] (AEffect*, int opcode, int, VstIntPtr, void*, float) -> VstIntPtr
            {
                return opcode == audioMasterVersion ? 2400 : 0;
            }));
            ASSERT_NE (effects.back(), nullptr) << name;
        }

        EXPECT_EQ (effects[0]->dispatcher, effects[1]->dispatcher);
        for (auto* effect : effects)
            effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    }

    class HostedEditorCloseFromAnotherThread : public HostedEditorFixture
    {
    protected:
        // The VST2 module only, through its interface.
        void SetUp() override
        {
            ASSERT_TRUE (input.isAvailable()) << "needs an X display with the test extension";
            ASSERT_TRUE (input.windowManagerRuns())
                << "needs a window manager: ctest runs these tests through tests/with-window-manager.sh";
        }

        void TearDown() override {}
    };

    TEST_F (HostedEditorCloseFromAnotherThread, TheHostLivesOnWhenItClosesWhileAMenuOrAQuestionShows)
    {
        const auto settingsFile = modulesDataFolder().getChildFile ("Settings.xml");
        const juce::Point<int> belowTheFileKey = fileKey + juce::Point<int> (30, 60);
        const juce::Point<int> belowTheKnob = aKnob.inEditor + juce::Point<int> (30, 60);
        const juce::Point<int> inTheProgramList = programName + juce::Point<int> (0, 70);
        const juce::Point<int> programNameTop { programName.x, 10 + 4 };
        const juce::Point<int> slotListWrite { 100 + 320 + 75, 115 + 150 + 20 };

        struct Part
        {
            const char* what;
            int rounds;
            juce::Point<int> showsAt;
            std::function<void (RealInput&, Vst2Host&)> open;
            // Whether the host's message thread is free while it shows (no modal loop).
            bool messageThreadIsFree = false;
        };
        const Part parts[] {
            { "the main menu", 2, belowTheFileKey, [&] (RealInput& hands, Vst2Host& host) { hands.clickAt (host.onScreen (fileKey)); } },
            { "the MIDI-learn menu", 2, belowTheKnob, [&] (RealInput& hands, Vst2Host& host) { hands.clickAt (host.onScreen (aKnob.inEditor), 3); } },
            { "the program list", 2, inTheProgramList, [&] (RealInput& hands, Vst2Host& host) { hands.clickAt (host.onScreen (programNameTop)); } },
            { "the slot list", 2, slotListWrite, [&] (RealInput& hands, Vst2Host& host) { hands.clickAt (host.onScreen (writeKey), 3); } },
            { "the question", 6, insideMessageBox, [&] (RealInput& hands, Vst2Host& host)
              {
                  const auto menuAt = host.onScreen (fileKey);
                  const auto withoutMenu = hands.colourAt (menuAt + resetProgramInMenu);
                  hands.clickAt (menuAt);
                  hands.waitForChangeAt (menuAt + resetProgramInMenu, withoutMenu);
                  for (int step = 0; step < resetProgramItem; ++step)
                      hands.tapKey (XK_Down);
                  hands.tapKey (XK_Return);
              },
              true },
        };

        for (const auto& part : parts)
        {
            const int rounds = roundsOr (part.rounds);
            for (int round = 0; round < rounds && ! HasFatalFailure(); ++round)
            {
                SCOPED_TRACE (juce::String (part.what) + ", round " + juce::String (round + 1) + " of " + juce::String (rounds));
                ASSERT_TRUE (! settingsFile.exists() || settingsFile.deleteFile());

                Vst2Host host;
                ASSERT_TRUE (host.isOpen());
                ASSERT_TRUE (RealInput::waitUntil ([&] { return input.activeWindow() == host.nativeWindow(); }))
                    << "the window manager makes the host's window the active one";
                RealInput::pump (300);
                // The plug-in's window shows the editor over the host's black window once the
                // plug-in has mapped and painted it: a busy machine may take a while.
                for (const auto& place : { aKnob, theBackground })
                    ASSERT_NE (input.waitForChangeAt (host.onScreen (place.inEditor), juce::Colours::black), juce::Colours::black)
                        << "the editor shows";

                // The person opens the part; once it shows, the host closes from a thread
                // of its own while its message thread runs the plug-in's loop (the
                // editor closed first, or the plug-in deleted with it open), or, where that
                // thread is free, deletes the plug-in from it.
                const int order = round % (part.messageThreadIsFree ? 3 : 2);
                std::atomic<bool> shows { false }, closed { false };
                std::thread person ([&]
                {
                    RealInput hands;
                    const auto before = hands.colourAt (host.onScreen (part.showsAt));
                    part.open (hands, host);
                    shows = hands.waitForChangeAt (host.onScreen (part.showsAt), before, partShowsWithinMs) != before;
                    if (order < 2)
                    {
                        host.close (order == 0);
                        closed = true;
                    }
                });

                // A close that never returns ends the test program instead of holding it:
                // the message thread may be held in the plug-in's loop meanwhile.
                std::thread watchdog ([&]
                {
                    for (int waited = 0; waited < 30000 && ! closed; waited += 50)
                        juce::Thread::sleep (50);
                    if (! closed)
                    {
                        std::fprintf (stderr, "%s: the close did not return\n", part.what);
                        std::abort();
                    }
                });
                if (order == 2)
                {
                    RealInput::waitUntil ([&] { return shows.load(); }, 10000);
                    host.close (false);
                    closed = true;
                }
                RealInput::waitUntil ([&] { return closed.load(); }, 30000);
                person.join();
                watchdog.join();
                EXPECT_TRUE (shows.load()) << part.what << " shows";
                RealInput::pump (100);
                EXPECT_TRUE (settingsFile.existsAsFile()) << "the settings are written as with nothing open";
            }
        }
    }
}
