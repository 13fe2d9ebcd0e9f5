#pragma once

#include "ControllerEchoQueue.h"
#include "MidiMap.h"
#include "ParameterDefinitions.h"
#include "ProgramChangeNotice.h"
#include "ProgramRecord.h"
#include "SettingDefinitions.h"
#include "SharedText.h"
#include "UpdateCheck.h"
#include "UpdateCheckWorker.h"

#include "ReverbEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

namespace lorvaneq
{

// The audio processor of Lorvane-Q: the one object a plug-in client (VST3, VST2,
// standalone) creates per instance through createPluginFilter. It owns the engine pair,
// runs it at an internal rate of 44,100 or 48,000 Hz with a sample-and-hold reduction,
// and keeps the twenty parameters, which the framework base owns once registered.
//
// Its public face is what hosts call (the framework's interface) and what the editor
// needs: parameters, programs and the bank, the MIDI map and MIDI learn, the global
// settings, the update status, the meter levels and the spring kick. Each operation
// says on which threads it may be called. Everything else is private.
//
// Threads
// - The audio thread owns the engine pair. Only processBlock (under the framework's
//   callback lock, which every client holds around it) and code that holds that same
//   lock touch the engines. The construction and destruction of the processor run while
//   no other thread can reach it.
// - Parameter changes arrive on any thread: host automation threads, the message
//   thread, and the audio thread itself (mapped controllers, in-block automation).
//   handleParameterChange never calls the engines: it publishes the integer value in
//   pendingParameterValues and sets the parameter's bit in pendingParameterMask.
//   processBlock applies every pending value, in index order, after it has handled the
//   block's MIDI and before its first frame, so a change made before a block starts is
//   in force for that block, and no setter ever overlaps a frame.
// - Spring kicks go through requestSpringKick, applied at the same point of the next
//   block. handleMidiMessage never calls the engines either: a note-on, whether it comes
//   from the block's own MIDI or from the editor's hit pad on the message thread,
//   becomes a pending kick, and a note in a block's MIDI kicks before that block's
//   first frame.
// - MIDI map entries, the MIDI-learn target and the global settings are atomics, each
//   map entry one packed word: the message thread writes them, the audio thread reads
//   them (and writes a map entry under MIDI learn), and nobody waits.
// - Control-change echoes go into outgoingMidi from any thread that changes a
//   parameter; processBlock drains it into the host's MIDI buffer after handling the
//   block's own MIDI, so echoes of that MIDI leave with the same block.
// - Rebuilds (prepareToPlay), clears (releaseResources) and the deletion of the engines
//   (destructor) hold the callback lock, so no block runs while they happen; enginesBusy
//   marks them as well. Values published meanwhile stay pending, and prepareToPlay
//   publishes all twenty again after a rebuild, so what the parameters hold is what the
//   engines get before the next frame.
// - Meter levels: processBlock copies the engines' three levels into atomics at the end
//   of each block; other threads read those atomics, never the engines.
// - Programs: currentProgramRecord, clipboardRecord and the records of programBank are
//   read and written whole under programLock, which is held only while one record
//   (6,696 bytes) or one name is copied: never across file input or output, allocation
//   or a host callback. A MIDI program change on the audio thread waits at most for one
//   such copy. Parameters are set from a record after the lock is released. A program
//   selection tells the host of its values and its display through programChangeNotice,
//   never from inside the selecting call: on the message thread, in its next message;
//   from a host thread in the VST3 client, at the end of the next audio block, which puts
//   the selection's values back over what the host sent meanwhile (and no display
//   update: the host made the selection).
// - The daily update check runs on a worker thread of its own, started by the
//   constructor when it is due; the check on demand ("Check for updates") runs on the
//   message thread. Both write only updateMessage and updateStatus. The destructor
//   cancels a running worker and waits for it, which takes milliseconds.
// - The audio thread takes no other lock of this class's own and does no file input or
//   output; the callback lock is held elsewhere only around the short engine work above.
class LorvaneqAudioProcessor : public juce::AudioProcessor
{
public:
    // A host-facing parameter: one per row of parameterDefinitions. Its value is
    // normalised (integer value / maxValue); every change hands the integer value to
    // the processor. Hosts see it by its index (no string parameter id). Every
    // operation may be called on any thread.
    class WejParameter : public juce::AudioProcessorParameter
    {
    public:
        WejParameter (LorvaneqAudioProcessor& ownerToUse, const ParameterDefinition& row);

        float getValue() const override;
        // Stores v unclamped, then hands int(maxValue * v) to the owner; the host is not
        // told (callers that must tell it use setValueNotifyingHost).
        void setValue (float v) override;
        float getDefaultValue() const override;
        juce::String getName (int maximumStringLength) const override;
        juce::String getLabel() const override;
        // The text read as a plain number on the normalised scale: "0.5" gives 0.5.
        float getValueForText (const juce::String& text) const override;
        bool isMetaParameter() const override;
        Category getCategory() const override;

        // The parameter's id from its table row, such as "Spr_LoP".
        const juce::String& getId() const noexcept       { return id; }
        // The largest integer value (127, or 2 for Routing); the smallest is 0.
        std::int32_t getMaxValue() const noexcept        { return maxValue; }
        // The integer value that goes with the current value: int(maxValue * value).
        int getIntegerValue() const noexcept;

    private:
        LorvaneqAudioProcessor& owner;
        const std::int32_t maxValue;
        std::atomic<float> value;   // read and written from several threads
        const float defaultValue;
        const juce::String id;
        const juce::String name;
    };

    LorvaneqAudioProcessor();
    ~LorvaneqAudioProcessor() override;

    //==============================================================================
    // What the plug-in clients call (the framework's interface). The threads are the
    // framework's: prepareToPlay, releaseResources and processBlock as the client
    // calls them; the program and state calls on any host thread.

    const juce::String getName() const override;

    // Chooses the internal rate and the hold count; rebuilds the engines only when the
    // internal rate changes. The block size is not used: the engines work frame by frame.
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // Clears the engines' signal state; they are not deleted.
    void releaseResources() override;
    // Audio thread, under the callback lock.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    // Message thread. Defined with the user interface (ui/editor/CreateEditor.cpp), which
    // the core's own files never include.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    // The 128 programs of the bank, as hosts and the editor see them. Indices outside
    // 0..127 are ignored. Any thread.
    int getNumPrograms() override;
    // Index 0..127 of the current program.
    int getCurrentProgram() override;
    // Does nothing when index is already current; otherwise makes it current, applies the
    // slot's record (kept back shortly after a state restore, see restoreGuardMs) and
    // tells the host of the new values and that its display is out of date, after its
    // call has returned, never from inside it (see ProgramChangeNotice; a VST3 host's own
    // selection on a thread of its own is told the values only).
    void setCurrentProgram (int index) override;
    // The name stored in the bank for a slot, not the edited name of the program in force.
    const juce::String getProgramName (int index) override;
    // Renames a slot of the bank (in memory; the bank file is not written).
    void changeProgramName (int index, const juce::String& newName) override;

    // The host state: the current program's name and index and the live parameter values,
    // as a "QZRPRESET" document in the framework's binary XML framing. A restore holds off
    // the program selection that often follows it (see restoreGuardMs). Any thread.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Stereo out, and the same set in as out.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Parameters. Any thread.

    // Parameter index (0..19; other indices are a caller's error).
    WejParameter& getWejParameter (int index);
    const WejParameter& getWejParameter (int index) const;

    // The normalised value of parameter index; 0 outside 0..19.
   JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    float getParameter (int index) override;
    // Sets the normalised value of parameter index without telling the host (the
    // routing button's way); ignored outside 0..19.
    void setParameter (int index, float newValue) override;
   JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    // Index 0..19 of the parameter with exactly this id (case matters), or -1.
    int findParameterIndex (const juce::String& parameterId) const;
    // The knob pop-up text of a parameter's current value ("50%", "70.95 ms", ...);
    // empty outside 0..19.
    juce::String getParameterValueText (int index) const;

    //==============================================================================
    // Programs and the bank. Paths are full path names. The file operations, and
    // everything that may write the bank file, run on the message thread or the
    // constructing thread, never the audio thread; the rest may run on any thread.

    // The name of the program in force (which may have been edited since it was stored).
    juce::String getCurrentProgramRecordName();
    // Renames the program in force; the bank keeps its stored name until a store.
    void setCurrentProgramRecordName (const juce::String& newName);
    // A copy of the program in force: what applyProgramRecord last applied.
    ProgramRecord getCurrentProgramRecord();
    // A copy of a slot's stored program (slot 0..127; a fresh record outside).
    ProgramRecord getBankRecord (int slot);

    // Fills out with a fresh program for slot number ("Init Program <number>", every
    // parameter at its default) and returns it.
    ProgramRecord& initProgramRecord (ProgramRecord& out, int number) const;
    // Makes the record the program in force: copies it into the current program record
    // and sets the twenty parameters from it, by id, telling the host.
    void applyProgramRecord (const ProgramRecord& record);
    // Applies the program in force again: every parameter returns to its stored value.
    void undoProgramEdits();
    // Applies a fresh program for the current slot; the bank is not changed.
    void resetCurrentProgram();

    // Stores the live values under the name into a bank slot (0..127), makes it current
    // and saves the bank file; true when the file was written.
    bool storeProgram (int slot, const juce::String& name);
    // Replaces every slot by a fresh program and saves the bank file; true when written.
    bool resetWholeBank();
    // Puts the factory bank in place and saves it; without force only when the bank file
    // cannot be loaded, which is first kept aside under another name. True when the bank
    // file holds the bank now in memory (false: it could not be written).
    bool restoreFactoryBank (bool force);
    // Reads a bank file and puts its program 0 in force; false changes nothing.
    bool loadBankFile (const juce::String& path);
    // Writes the bank to a file through a temporary file; true when all of it was written.
    // When the file's folder cannot be made, returns false and changes nothing; else the
    // unused entries and reserved bytes of the records are zeroed in memory first.
    bool saveBankFile (const juce::String& path);
    // Reads a program file into the program in force; false changes nothing.
    bool importProgramFile (const juce::String& path);
    // Writes the current slot of the bank, as stored, to a program file.
    bool exportProgramFile (const juce::String& path);

    // Copies the current slot's stored program (not the live values) to the clipboard.
    void copyProgramToClipboard();
    // Applies the clipboard's program as the program in force (the bank is not changed);
    // false, changing nothing, while the clipboard is empty.
    bool pasteProgramFromClipboard();
    // True once a program has been copied.
    bool isClipboardFull() const noexcept;

    //==============================================================================
    // MIDI.

    // One incoming MIDI message: a note-on with a velocity above 0 (any channel) kicks
    // the spring; a control change is learned by the MIDI-learn target and drives every
    // parameter mapped to it (the host is told); a program change selects the program
    // when "Receive MIDI Program" is on. Everything else, and everything while the
    // engines are busy, is ignored. The audio thread calls it for each event of a block;
    // the editor's hit pad calls it on the message thread.
    void handleMidiMessage (juce::MidiMessage message);
    // Kicks the spring tank (0 < velocity <= 1) at the start of the next block; any thread.
    void requestSpringKick (float velocity) noexcept;

    // The MIDI map entry of parameter index (0..19). Any thread, never waits.
    MidiMapEntry getMidiMapEntry (int index) const noexcept;
    // Replaces the entry of parameter index (0..19), each field limited to its range.
    // Any thread, never waits.
    void setMidiMapEntry (int index, const MidiMapEntry& entry) noexcept;
    // The parameter index that learns the controller of each incoming control change,
    // or -1 for none. Any thread.
    int getMidiLearnParameter() const noexcept;
    void setMidiLearnParameter (int index) noexcept;
    // Reads a MIDI map file into the map; false, with the map untouched, when the file is
    // not a MIDI map. Entries the file does not name are kept. Message thread.
    bool loadMidiMap (const juce::String& path);
    // Writes the whole map to a MIDI map file; nothing for an empty path. True when the
    // file was written, so that the MIDI-learn menu can tell the user when it was not
    // (the destructor's save of "MidiMap.xml" ignores it). Message thread.
    bool saveMidiMap (const juce::String& path);

    //==============================================================================
    // Global settings, one value per row of settingDefinitions (index: a SettingIndex).

    // Any thread, never waits; 0 for an index outside the table.
    std::int32_t getGlobalSetting (int index) const noexcept;
    // Any thread; ignored outside the table. Values are kept as given.
    void setGlobalSetting (int index, std::int32_t value) noexcept;
    // Writes the settings to "Settings.xml". Message thread.
    void saveSettings();

    //==============================================================================
    // Update check.

    // Outcome of the last check (lorvaneq::UpdateCheckStatus): -1 none yet, 0 no answer,
    // 1 a newer version, 2 up to date. With 1 or 2, getUpdateMessage() already holds the
    // matching text. Any thread.
    int getUpdateStatus() const noexcept;
    // The text of the last result that named a version; empty until then. Any thread.
    juce::String getUpdateMessage() const;
    // Returns the status and sets it back to -1 in one step, as the editor does once it
    // has shown a result. Any thread.
    int takeUpdateStatus() noexcept;
    // Asks the maker's server for the latest version and publishes the outcome. Blocks
    // for a few seconds at most. Runs on the update worker, or on the message thread for
    // "Check for updates".
    void checkForUpdate();

    //==============================================================================
    // Meters: the engines' levels as of the end of the last block; all zero while the
    // engines are busy. Any thread, never waits.
    struct MeterLevels
    {
        float spring = 0.0f;    // the spring reverb's output
        float digital = 0.0f;   // the digital reverb's output
        float input = 0.0f;     // the input
    };

    MeterLevels getMeterLevels() const noexcept;

    //==============================================================================
    // The per-user data folder ending in "/", or empty when none can be resolved, in
    // which case no data file is read or written (see platform/DataFolder.h). Any thread.
    const juce::String& getDataFolder() const noexcept { return dataFolder; }

private:
    friend struct ProcessorTestAccess;   // the tests' one door to the inside (tests/)

    // A parameter's new integer value, from WejParameter::setValue (any thread) and from
    // the re-send after a rebuild. Values outside 0..127 are dropped.
    void handleParameterChange (int index, int value);

    // Selects a slot; evenIfCurrent also re-applies the current one. origin tells the
    // host's and the editor's calls from MIDI input inside an audio block.
    void selectProgram (int index, bool evenIfCurrent,
                        ProgramChangeNotice::Origin origin = ProgramChangeNotice::Origin::call);
    bool isWithinRestoreGuard() const;
    // Makes the record the program in force; each parameter change tells the host, or
    // none does (the caller tells it of the outcome).
    void applyProgramRecord (const ProgramRecord& record, bool tellHostOfEachChange);
    // Sets a parameter to an integer value, kept within its range, telling the host or not.
    void setParameterFromRecord (int index, std::int32_t value, bool tellHost);
    // Copies a whole bank image (857,088 bytes, any alignment) over programBank.
    void replaceBank (const void* image);
    // A record's name, copied under programLock.
    juce::String nameUnderLock (const ProgramRecord& record);

    // Reads "Settings.xml" into globalSettings; the defaults when it is missing or
    // malformed. Values are limited to their rows' ranges.
    void loadSettings();

    // True when the daily automatic update check should run now: the first line of
    // "tmp.bin" in the data folder is not today's date text. Records today's date there
    // either way. Called once by the constructor, on the constructing thread.
    bool isUpdateCheckDue();

    // Builds a new engine pair for the rate (Hz); callers destroy the old one first.
    void createEngines (float sampleRate);
    // Deletes the engine pair, if there is one.
    void destroyEngines();
    // One frame of the whole system: engines, output gain, soft clip. Silence while the
    // engines are busy.
    void processStereoFrame (float& left, float& right) noexcept;

    // Publishes every parameter's current integer value.
    void sendAllParameterValues();
    // Hands pending parameter values and a pending kick to the engines. Runs where no
    // other thread can be inside the engines: in processBlock, under the callback lock,
    // or in the constructor.
    void applyPendingChanges() noexcept;
    void publishMeterLevels() noexcept;
    // Each event of a block's MIDI, in buffer order.
    void handleIncomingMidi (const juce::MidiBuffer& midiMessages);
    // A control change: MIDI learn, then every parameter mapped to it.
    void handleControlChange (int controller, int value, int channel);

    //==============================================================================
    juce::String dataFolder;

    // The program in force: what applyProgramRecord last applied. Under programLock.
    ProgramRecord currentProgramRecord;
    // The editor's copy-and-paste clipboard. Under programLock.
    ProgramRecord clipboardRecord;
    // The 128 programs: the image of the bank file. Each record under programLock.
    ProgramBank programBank;
    // clipboardRecord holds a copied program.
    std::atomic<bool> clipboardFull { false };
    // Index 0..127 of the current program (-1 only during construction).
    std::atomic<std::int32_t> currentProgram { -1 };
    // Tells the host of a program selection (see setCurrentProgram).
    ProgramChangeNotice programChangeNotice { *this };
    // dataFolder + "LorvaneQ_DefaultBank.QZRBank"; empty without a data folder.
    juce::String bankFilePath;
    // Guards every record above; see the class comment.
    juce::SpinLock programLock;

    // The twenty parameters in table order; owned by the framework base.
    WejParameter* parameters[numParameters] {};

    // One value per row of settingDefinitions: written by the settings panel, read by
    // the editor and the audio thread.
    std::array<std::atomic<std::int32_t>, numSettings> globalSettings {};

    // dataFolder + "MidiMap.xml", or empty without a data folder.
    juce::String midiMapFilePath;

    // Which controller drives each parameter, in table order.
    MidiMap midiMap;

    // The parameter index 0..19 that takes the controller and channel of every control
    // change arriving while it is set; -1 = none.
    std::atomic<std::int32_t> midiLearnParameter { -1 };

    // See getUpdateStatus; written with release order after updateMessage.
    std::atomic<std::int32_t> updateStatus { lorvaneq::updateNotChecked };
    // Text of the last result that named a version; empty until then.
    lorvaneq::SharedText updateMessage;

    // The rate the engines were built for: 44,100 or 48,000 Hz.
    float internalSampleRate = 44100.0f;

    // Set while the engines are built, rebuilt, cleared or destroyed.
    std::atomic<bool> enginesBusy { true };

    // Gain applied after each engine frame.
    float outputGain = 1.0f;

    // Control-change echoes waiting for the next block.
    ControllerEchoQueue outgoingMidi;

    std::unique_ptr<lorvaneq::ReverbEngine> engine;

    // Sample-and-hold state, audio thread (and prepareToPlay under the callback lock).
    std::int32_t holdCounter = 0;   // host samples since the last computed frame
    float heldLeft = 0.0f;          // last computed output pair, repeated while held
    float heldRight = 0.0f;
    std::int32_t holdCount = 0;     // host samples each frame is held beyond its own

    // Parameter values waiting for the audio thread: one slot per parameter, and a bit
    // per parameter that says the slot holds a value not yet applied.
    std::array<std::atomic<int>, numParameters> pendingParameterValues {};
    std::atomic<std::uint32_t> pendingParameterMask { 0 };

    // A spring kick waiting for the audio thread; 0 = none.
    std::atomic<float> pendingKickVelocity { 0.0f };

    // The engines' meter levels as of the end of the last block.
    std::atomic<float> springMeterLevel { 0.0f };
    std::atomic<float> digitalMeterLevel { 0.0f };
    std::atomic<float> inputMeterLevel { 0.0f };

    // When the last setStateInformation came, in milliseconds on restoreGuardClock;
    // noStateRestore before the first.
    static constexpr juce::int64 noStateRestore = std::numeric_limits<juce::int64>::min();
    std::atomic<juce::int64> lastStateRestoreMs { noStateRestore };
    // A program selection this soon after a restore keeps the restored values.
    static constexpr juce::int64 restoreGuardMs = 200;
    // Milliseconds on a clock that never jumps (not the wall clock); tests replace it.
    std::function<juce::int64()> restoreGuardClock { [] { return (juce::int64) juce::Time::getMillisecondCounterHiRes(); } };

    // Keeps each message with its status when two checks finish at once.
    std::mutex updatePublishLock;
    // The automatic check's thread. Declared after everything the check writes, so
    // that even a constructor that throws stops it before those members go.
    lorvaneq::UpdateCheckWorker updateWorker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LorvaneqAudioProcessor)
};

} // namespace lorvaneq
