// The VST2 module's entry points on Linux. The framework's VST2 client makes the plug-in;
// the host's calls that open, drive and close the editor, and the one that deletes the
// plug-in, pass through this file first (the client's own entry is renamed, see
// targets/CMakeLists.txt).
//
// On Linux the client runs the plug-in's messages on a thread of its own while no editor
// is open, and on the host's thread while one is: the editor holds the client's
// host-driven event loop, whose last holder starts the plug-in's own message thread again
// when it goes. Two things of the client's go wrong when the host closes:
// - While a component of the plug-in is modal (a question, the slot list, a menu or
//   message box with its modal loop), the client's close only ends the modal state and
//   keeps the editor for a later close. The editor then goes when the host deletes the
//   plug-in (as it does when a host deletes the plug-in with its editor open), with no
//   other holder of the event loop left: the plug-in's message thread starts while the
//   editor's window is still being taken apart, and runs that window's repaint timer at
//   the same time, while the host's thread goes on to wait for that thread's lock.
// - A close on a thread of the host's other than the one that runs the editor, while that
//   thread sits in a modal loop of the plug-in's, takes the editor apart beside the loop.
// So every modal state of the plug-in ends before the client's close, which then takes the
// editor down at once; a plug-in deleted with its editor open has it closed first; a
// close on another thread is handed to the thread that runs the editor's messages while
// that thread is inside a call of the host's, and the plug-in is deleted only once that
// thread has left. A close made inside another of the host's calls on the same thread
// (within a modal loop) keeps the host-driven event loop until the outermost call returns.

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

extern "C" AEffect* lorvaneqFrameworkVstEntry (audioMasterCallback host);

namespace lorvaneq
{

namespace
{
    using Dispatcher = AEffectDispatcherProc;
    using HeldEventLoop = std::unique_ptr<juce::SharedResourcePointer<juce::HostDrivenEventLoop>>;

    // The calls of the host's that reach the editor, and the deletion.
    bool reachesTheEditor (int opcode)
    {
        return opcode == effEditGetRect || opcode == effEditOpen || opcode == effEditClose || opcode == effEditIdle
               || opcode == effClose;
    }

    // Ends every menu and every modal state of the plug-in's (message thread): the
    // client's close then takes the editor down at once. A question ends unanswered, a
    // modal loop returns when its thread gets back to it.
    void endModalStates()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    }

    using CallDepths = std::map<std::thread::id, int>;

    bool anotherThreadIn (const CallDepths& depths)
    {
        for (const auto& [thread, depth] : depths)
            if (thread != std::this_thread::get_id() && depth > 0)
                return true;
        return false;
    }

    int depthHere (const CallDepths& depths)
    {
        const auto found = depths.find (std::this_thread::get_id());
        return found == depths.end() ? 0 : found->second;
    }

    // One plug-in instance; its members under `lock`.
    struct Instance
    {
        AEffect* effect = nullptr;
        bool editorOpen = false;
        CallDepths callsInside; // its editor calls per thread
    };

    // What every instance shares: the module runs one message loop for all of them.
    std::mutex lock;
    std::condition_variable changed;
    std::map<AEffect*, std::shared_ptr<Instance>> instances;
    CallDepths callsInsideAny;
    // Held by a close made inside another call on its thread, until that thread's
    // outermost call returns.
    HeldEventLoop heldEventLoop;
    std::thread::id heldEventLoopThread;
    // A thread of the host's that closes an editor itself, as the thread that runs the
    // plug-in's messages: the editor calls of other threads wait until it is done.
    std::thread::id closingThread;
    // The client's dispatcher, the same for every instance: the calls that do not reach
    // the editor (some on the audio thread) go straight to it, without the lock.
    std::atomic<Dispatcher> framework { nullptr };

    void enter (Instance& instance)
    {
        const auto thread = std::this_thread::get_id();
        ++instance.callsInside[thread];
        ++callsInsideAny[thread];
    }

    void leave (Instance& instance)
    {
        const auto thread = std::this_thread::get_id();
        if (--instance.callsInside[thread] == 0)
            instance.callsInside.erase (thread);
        if (--callsInsideAny[thread] == 0)
            callsInsideAny.erase (thread);
        changed.notify_all();
    }

    // At the end of this thread's outermost call, the event loop held for it goes: when it
    // was the last holder, the plug-in's own message thread starts again here, once the
    // editor and its windows are gone and this thread is out of them. The thread still
    // counts as inside meanwhile, so that a deletion waiting for it finds that message
    // thread running.
    void releaseHeldEventLoop (std::unique_lock<std::mutex>& locked)
    {
        if (depthHere (callsInsideAny) != 1 || heldEventLoopThread != std::this_thread::get_id())
            return;
        auto released = std::move (heldEventLoop);
        locked.unlock();
        released.reset();
        locked.lock();
    }

    // Closes the editor on the thread that runs the plug-in's messages now, with `lock`
    // not held. `nested`: inside another call of the host's on this thread.
    void closeEditorHere (Instance& instance, bool nested)
    {
        HeldEventLoop keep;
        if (nested)
            keep = std::make_unique<juce::SharedResourcePointer<juce::HostDrivenEventLoop>>();

        endModalStates();
        framework.load() (instance.effect, effEditClose, 0, 0, nullptr, 0.0f);

        const std::lock_guard<std::mutex> guard (lock);
        instance.editorOpen = false;
        if (keep != nullptr && heldEventLoop == nullptr)
        {
            heldEventLoop = std::move (keep);
            heldEventLoopThread = std::this_thread::get_id();
        }
    }

    // A close of the editor from any thread of the host's, with `lock` held.
    void closeEditor (const std::shared_ptr<Instance>& instance, std::unique_lock<std::mutex>& locked)
    {
        if (! instance->editorOpen)
            return;

        if (anotherThreadIn (callsInsideAny))
        {
            // The thread inside runs the plug-in's messages (in a modal loop of an
            // editor's, or about to return to the host): the close is handed to it, unless
            // it leaves first.
            struct Handover
            {
                bool started = false, done = false, withdrawn = false;
            };
            auto handover = std::make_shared<Handover>();

            juce::MessageManager::callAsync ([instance, handover]
            {
                {
                    const std::lock_guard<std::mutex> guard (lock);
                    if (handover->withdrawn || ! instance->editorOpen)
                        return;
                    handover->started = true;
                }

                closeEditorHere (*instance, true);

                const std::lock_guard<std::mutex> guard (lock);
                handover->done = true;
                changed.notify_all();
            });

            changed.wait (locked, [&] { return handover->done || (! handover->started && ! anotherThreadIn (callsInsideAny)); });
            handover->withdrawn = true;
            if (! instance->editorOpen)
                return;
        }

        // No other thread is inside: this one runs the plug-in's messages for the close,
        // and keeps the others out meanwhile.
        const bool nested = depthHere (callsInsideAny) > 1;
        closingThread = std::this_thread::get_id();
        locked.unlock();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        closeEditorHere (*instance, nested);
        locked.lock();
        closingThread = {};
        changed.notify_all();
    }

    VstIntPtr dispatch (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
    {
        const auto frameworkDispatcher = framework.load();
        if (! reachesTheEditor (opcode))
            return frameworkDispatcher (effect, opcode, index, value, ptr, opt);

        std::unique_lock<std::mutex> locked (lock);
        changed.wait (locked, [] { return closingThread == std::thread::id() || closingThread == std::this_thread::get_id(); });
        const auto found = instances.find (effect);
        if (found == instances.end())
            return 0;
        const auto instance = found->second;
        enter (*instance);

        VstIntPtr result = 0;

        if (opcode == effEditClose || opcode == effClose)
            closeEditor (instance, locked);

        if (opcode == effClose)
        {
            // The plug-in goes only once no other thread is inside a call of its editor's.
            changed.wait (locked, [&] { return ! anotherThreadIn (instance->callsInside); });
        }
        else if (opcode != effEditClose)
        {
            locked.unlock();
            result = frameworkDispatcher (effect, opcode, index, value, ptr, opt);
            locked.lock();
            if (opcode == effEditOpen && result != 0)
                instance->editorOpen = true;
        }

        releaseHeldEventLoop (locked);
        leave (*instance);
        if (opcode == effClose)
            instances.erase (effect);
        locked.unlock();

        if (opcode == effClose)
            return frameworkDispatcher (effect, opcode, index, value, ptr, opt);
        return result;
    }

    AEffect* makeInstance (audioMasterCallback host)
    {
        auto* effect = lorvaneqFrameworkVstEntry (host);
        if (effect == nullptr)
            return nullptr;

        auto instance = std::make_shared<Instance>();
        instance->effect = effect;
        framework = effect->dispatcher;
        {
            const std::lock_guard<std::mutex> guard (lock);
            instances[effect] = std::move (instance);
        }
        effect->dispatcher = dispatch;
        return effect;
    }
}

} // namespace lorvaneq

extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host);
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host)
{
    return lorvaneq::makeInstance (host);
}

// The older name of the entry, which some hosts look for: the link makes "main" this
// function (it cannot be declared under the name of a program's main function).
extern "C" __attribute__ ((visibility ("default"))) AEffect* lorvaneqVstMain (audioMasterCallback host);
extern "C" __attribute__ ((visibility ("default"))) AEffect* lorvaneqVstMain (audioMasterCallback host)
{
    return lorvaneq::makeInstance (host);
}
