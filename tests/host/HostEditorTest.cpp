// The modules' editors as a host opens them: shown in a window of the host, closed again,
// a hundred times, while the audio thread keeps processing, without a crash and without
// windows or memory left behind.

#include "HostSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <malloc.h>

#include <vector>

namespace
{
    class HostedEditorTest : public ::testing::TestWithParam<ModuleCase>
    {
    protected:
        void SetUp() override
        {
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs an X display (tools/test.sh runs the tests under Xvfb)";

            display = XOpenDisplay (nullptr);
            ASSERT_NE (display, nullptr);

            // A bare X server has no window manager, and so none of its atoms: JUCE only looks
            // them up and is ended by the X error when they are missing. This connection makes
            // them and stays open so that the server keeps them.
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                      "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE",
                                      "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_XEMBED_INFO", "_XEMBED" })
                XInternAtom (display, name, False);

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
            XSync (display, False);
            const auto pidAtom = XInternAtom (display, "_NET_WM_PID", False);
            int total = 0;

            for (auto window : childrenOf (DefaultRootWindow (display)))
                if (processIdOf (window, pidAtom) == (long) getpid())
                    total += 1 + countWindowsUnder (window);

            return total;
        }

        std::vector<Window> childrenOf (Window window)
        {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            std::vector<Window> result;

            if (XQueryTree (display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
            {
                result.assign (children, children + count);
                XFree (children);
            }

            return result;
        }

        int countWindowsUnder (Window window)
        {
            int total = 0;
            for (auto child : childrenOf (window))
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
        // ticks, and closes it.
        static void openAndCloseEditor (juce::AudioPluginInstance& instance, const std::function<void()>& whileOpen = {})
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getWidth(), 800);
            EXPECT_EQ (editor->getHeight(), 430);

            juce::DocumentWindow window ("host", juce::Colours::black, 0, true);
            window.setUsingNativeTitleBar (false);
            window.setContentNonOwned (editor.get(), true);
            window.setVisible (true);
            pump (60);

            if (whileOpen)
                whileOpen();

            window.clearContentComponent();
            window.setVisible (false);
            editor.reset();
        }

        Display* display = nullptr;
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
            openAndCloseEditor (*instance, i == 50 ? [&] { windowsDuring = countWindows(); } : std::function<void()>());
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

    INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedEditorTest, ::testing::Values (vst3Module, vst2Module));
}
