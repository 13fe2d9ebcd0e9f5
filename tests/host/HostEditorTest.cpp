// The modules' editors as a host opens them: shown in a window of the host, closed again,
// a hundred times, while the audio thread keeps processing, without a crash and without
// windows or memory left behind; and used with the real pointer, moved and clicked on the
// X server: the routing key changes what the host reads, and a tool tip shows while the
// host's window is the active one.

#include "HostSupport.h"
#include "RealInput.h"
#include "WindowManagerStandIn.h"
#include "XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <malloc.h>

#include <vector>

namespace
{
    // While it lives, a window of another program that vanishes between listing the
    // windows and asking about one of them (a BadWindow error) is passed over, instead of
    // ending the test program through Xlib's default handler; other errors still end it.
    class PassingOverVanishedWindows
    {
    public:
        explicit PassingOverVanishedWindows (Display* d) : display (d)
        {
            XSync (display, False);
            previous = XSetErrorHandler (handle);
        }

        ~PassingOverVanishedWindows()
        {
            XSync (display, False);
            XSetErrorHandler (previous);
        }

    private:
        static int handle (Display* d, XErrorEvent* error)
        {
            return error->error_code == BadWindow ? 0 : previous (d, error);
        }

        Display* display;
        static inline XErrorHandler previous = nullptr;
    };

    class HostedEditorTest : public ::testing::TestWithParam<ModuleCase>
    {
    protected:
        void SetUp() override
        {
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs an X display (tools/test.sh runs the tests under Xvfb)";

            display = xwindows::openDisplayWithWindowManagerAtoms();
            ASSERT_NE (display, nullptr);

            module = std::make_unique<HostedModule> (GetParam());
            ASSERT_TRUE (module->wasFound());
        }

        void TearDown() override
        {
            module.reset();
            if (display != nullptr)
                XCloseDisplay (display);
        }

        // The windows of this process on the display (top-level windows that carry its
        // process id, and every window inside them): other test programs may show windows
        // on the same display meanwhile.
        int countWindows()
        {
            const PassingOverVanishedWindows passingOver (display);
            const auto pidAtom = XInternAtom (display, "_NET_WM_PID", False);
            int total = 0;

            for (auto window : xwindows::childrenOf (display, DefaultRootWindow (display)))
                if (processIdOf (window, pidAtom) == (long) getpid())
                    total += 1 + countWindowsUnder (window);

            return total;
        }

        int countWindowsUnder (Window window)
        {
            int total = 0;
            for (auto child : xwindows::childrenOf (display, window))
                total += 1 + countWindowsUnder (child);
            return total;
        }

        long processIdOf (Window window, Atom pidAtom)
        {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, bytesAfter = 0;
            unsigned char* data = nullptr;
            long pid = -1;

            if (XGetWindowProperty (display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                    &items, &bytesAfter, &data) == Success && data != nullptr)
            {
                if (format == 32 && items == 1)
                    pid = *reinterpret_cast<long*> (data);
                XFree (data);
            }

            return pid;
        }

        static void pump (int milliseconds)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
        }

        // Opens the instance's editor in a window of the host, lets it run a few of its
        // ticks, runs whileOpen with the host's editor component and window, and closes it.
        using WhileOpen = std::function<void (juce::Component& editor, juce::DocumentWindow& window)>;

        static void openAndCloseEditor (juce::AudioPluginInstance& instance, const WhileOpen& whileOpen = {})
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getWidth(), 800);
            EXPECT_EQ (editor->getHeight(), 430);

            juce::DocumentWindow window ("host", juce::Colours::black, 0, true);
            window.setUsingNativeTitleBar (false);
            window.setContentNonOwned (editor.get(), true);
            window.setTopLeftPosition (20, 20);
            window.setVisible (true);
            pump (60);

            if (whileOpen)
                whileOpen (*editor, window);

            window.clearContentComponent();
            window.setVisible (false);
            editor.reset();
        }

        // Top-level windows of this process that are shown and bypass the window manager,
        // as tool tips do.
        int shownTipWindows()
        {
            const PassingOverVanishedWindows passingOver (display);
            const auto pidAtom = XInternAtom (display, "_NET_WM_PID", False);
            int count = 0;

            for (auto window : xwindows::childrenOf (display, DefaultRootWindow (display)))
            {
                XWindowAttributes attributes {};
                if (processIdOf (window, pidAtom) == (long) getpid()
                    && XGetWindowAttributes (display, window, &attributes) != 0
                    && attributes.map_state == IsViewable && attributes.override_redirect)
                    ++count;
            }

            return count;
        }

        // Waits up to the given time for a tool tip to show.
        bool tipShowsWithin (int milliseconds)
        {
            for (int waited = 0; waited < milliseconds; waited += 50)
            {
                if (shownTipWindows() > 0)
                    return true;
                pump (50);
            }
            return shownTipWindows() > 0;
        }

        Display* display = nullptr;
        // The real pointer: the plug-in's own windows get the events a person's mouse
        // would give them.
        RealInput pointer;
        std::unique_ptr<HostedModule> module;
    };

    TEST_P (HostedEditorTest, OpensAndClosesItsEditorAHundredTimesWhileAudioRuns)
    {
        auto instance = module->createInstance (48000.0, 256);
        ASSERT_NE (instance, nullptr);
        prepareHosted (*instance, 48000.0, 256);

        juce::MidiBuffer noteEachBlock;
        noteEachBlock.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
        HostAudioThread audio (*instance, 256, 7, noteEachBlock);

        // A few openings first, so caches and first-use allocations are in place.
        for (int i = 0; i < 5; ++i)
            openAndCloseEditor (*instance);
        pump (100);

        const int windowsBefore = countWindows();
        int windowsDuring = 0;
        const auto heapBefore = mallinfo2().uordblks;

        for (int i = 0; i < 100 && ! HasFatalFailure(); ++i)
            openAndCloseEditor (*instance, i == 50 ? [&] (juce::Component&, juce::DocumentWindow&) { windowsDuring = countWindows(); }
                                                   : WhileOpen());
        pump (100);

        const int windowsAfter = countWindows();
        const auto heapAfter = mallinfo2().uordblks;

        audio.stopAndJoin();

        EXPECT_TRUE (audio.soundWasGood.load());
        EXPECT_GT (audio.blocks(), 10);
        EXPECT_LE (windowsAfter, windowsBefore) << "every editor's windows are gone";
        EXPECT_GT (windowsDuring, windowsBefore) << "the editor's windows are counted";
        // An editor with its children takes some hundred kilobytes; what a hundred leave
        // behind must stay far below one each.
        EXPECT_LT (heapAfter, heapBefore + 4 * 1024 * 1024) << "heap grew from " << heapBefore << " to " << heapAfter;
    }

    // Where the panel's controls sit in the 800 x 430 editor.
    const juce::Point<int> routingKeyCentre { 355 + 37 / 2, 313 + 100 / 2 };
    const juce::Point<int> firstKnobCentre { 55 + 70 / 2, 85 + 70 / 2 };

    TEST_P (HostedEditorTest, TheRoutingKeyChangesWhatTheHostReads)
    {
        if (! pointer.isAvailable())
            GTEST_SKIP() << "the X server has no test extension";

        auto instance = module->createInstance (44100.0, 512);
        ASSERT_NE (instance, nullptr);
        prepareHosted (*instance, 44100.0, 512);
        auto* routing = instance->getParameters()[19];
        ASSERT_NE (routing, nullptr);
        ASSERT_FLOAT_EQ (routing->getValue(), 0.5f) << "parallel, the default";

        std::vector<float> seen;
        openAndCloseEditor (*instance, [&] (juce::Component& editor, juce::DocumentWindow&)
        {
            for (int click = 0; click < 3; ++click)
            {
                pointer.clickAt (editor.getScreenPosition() + routingKeyCentre);
                seen.push_back (routing->getValue());
            }
        });

        EXPECT_EQ (seen, (std::vector<float> { 1.0f, 0.0f, 0.5f }));
    }

    TEST_P (HostedEditorTest, ATipShowsOverAKnobWhileTheHostsWindowIsInFront)
    {
        if (! pointer.isAvailable())
            GTEST_SKIP() << "the X server has no test extension";

        // A window of another program, to be the one in front for a while.
        WindowManagerStandIn windowManager (display);
        const auto other = windowManager.makeWindow ((long) getpid() + 1);

        auto instance = module->createInstance (44100.0, 512);
        ASSERT_NE (instance, nullptr);
        bool tipWithOtherInFront = true, tipWithHostInFront = false;

        openAndCloseEditor (*instance, [&] (juce::Component& editor, juce::DocumentWindow& window)
        {
            const auto hostWindow = static_cast<Window> (RealInput::windowOf (window));
            ASSERT_NE (hostWindow, 0u);

            windowManager.setActiveWindow (other);
            pointer.moveTo (editor.getScreenPosition() + firstKnobCentre);
            tipWithOtherInFront = tipShowsWithin (1500);

            // The host's window comes to the front; the pointer rests on the knob.
            windowManager.setActiveWindow (hostWindow);
            tipWithHostInFront = tipShowsWithin (2500);

            pointer.moveTo ({ 0, 0 });
        });

        EXPECT_FALSE (tipWithOtherInFront) << "no tip while another program's window is in front";
        EXPECT_TRUE (tipWithHostInFront) << "the knob's tip shows inside the host";
    }

    INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedEditorTest, ::testing::Values (vst3Module, vst2Module));
}
