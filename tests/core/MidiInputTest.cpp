// MIDI input through processBlock: spring kicks, MIDI learn, mapped controllers with
// their echoes, program changes, and what is ignored.

#include "TestSupport.h"

#include <thread>

namespace
{
    using juce::MidiMessage;

    // The note number is always 60; only the channel and the velocity vary in the tests.
    MidiMessage noteOn (int channel, int velocity)   { return MidiMessage::noteOn (channel, 60, (juce::uint8) velocity); }
    MidiMessage controller (int channel, int number, int value) { return MidiMessage::controllerEvent (channel, number, value); }

    // A MIDI buffer holding raw events, some of them malformed, at positions 0, 1, ...
    juce::MidiBuffer rawEvents (std::initializer_list<std::vector<juce::uint8>> events)
    {
        // Each event gets the next sample position, so the buffer keeps them in list order.
        juce::MidiBuffer midi;
        int position = 0;
        for (const auto& bytes : events)
            midi.addEvent (bytes.data(), (int) bytes.size(), position++);
        return midi;
    }
}

// Each test starts from a processor prepared at 44100 Hz. map and entryOf address a parameter by
// its id through findParameterIndex.
class MidiInputTest : public ProcessorTest
{
protected:
    void SetUp() override { prepare (44100.0); }

    void map (const char* id, MidiMapEntry entry) { processor->setMidiMapEntry (processor->findParameterIndex (id), entry); }
    MidiMapEntry entryOf (const char* id)          { return processor->getMidiMapEntry (processor->findParameterIndex (id)); }

    // The sound of numSamples of silence, with midi handed to the first block.
    juce::AudioBuffer<float> soundAfter (juce::MidiBuffer& midi, int numSamples = 4096)
    {
        // first and rest are views into the channels of all, at offsets 0 and 512, so processing
        // writes straight into all. With the default 4096 samples, the midi goes into one
        // 512-sample block and seven silent 512-sample blocks follow.
        juce::AudioBuffer<float> all (2, numSamples);
        all.clear();
        juce::AudioBuffer<float> first (all.getArrayOfWritePointers(), 2, 0, 512);
        process (first, midi);
        juce::AudioBuffer<float> rest (all.getArrayOfWritePointers(), 2, 512, numSamples - 512);
        processInBlocks (rest, 512);
        return all;
    }

    static void expectSameSound (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        // Samples must match exactly, and the function stops at the first one that differs.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_EQ (a.getSample (channel, i), b.getSample (channel, i)) << "channel " << channel << " sample " << i;
    }
};

TEST_F (MidiInputTest, NoteOnsWithAVelocityKickTheSpringOnAnyChannel)
{
    // kick is the strength a matching requestSpringKick must have: velocity / 127 for a note-on,
    // and 0 for anything that must not sound.
    const struct { const char* name; MidiMessage message; float kick; } cases[] = {
        { "velocity 100 on channel 10", noteOn (10, 100), 100.0f / 127.0f },
        { "velocity 127 on channel 1", noteOn (1, 127), 1.0f },
        { "velocity 1 on channel 16", noteOn (16, 1), 1.0f / 127.0f },
        { "velocity 0", noteOn (1, 0), 0.0f },
        { "note-off", MidiMessage::noteOff (1, 60, (juce::uint8) 100), 0.0f },
        { "aftertouch", MidiMessage::aftertouchChange (1, 60, 100), 0.0f },
        { "pitch bend", MidiMessage::pitchWheel (1, 12000), 0.0f },
    };

    // Each case runs twice on fresh processors: once with the message at sample 100 of the first
    // block, once with a direct kick request of the expected strength. Identical sound shows the
    // note acted exactly as that kick. Silent cases need a peak below 1e-6.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        renewProcessor();
        prepare (44100.0);
        juce::MidiBuffer midi;
        midi.addEvent (c.message, 100);
        const auto heard = soundAfter (midi);

        renewProcessor();
        prepare (44100.0);
        // Only positive strengths are requested, so the reference for an ignored message is plain
        // silence.
        if (c.kick > 0.0f)
            processor->requestSpringKick (c.kick);
        juce::MidiBuffer none;
        const auto expected = soundAfter (none);

        expectSameSound (heard, expected);
        if (c.kick > 0.0f)
            EXPECT_GT (peakOf (heard), 1.0e-3f);
        else
            EXPECT_LT (peakOf (heard), 1.0e-6f);
    }
}

// The editor's hit pad calls handleMidiMessage on the message thread: the kick waits
// for the audio thread and sounds from the next block as if the note had come with it.
TEST_F (MidiInputTest, AHitPadNoteFromAnotherThreadKicksAtTheNextBlock)
{
    // Called from another thread, handleMidiMessage only stores the pending velocity, here
    // 100/127; nothing sounds until the next block is processed.
    std::thread messageThread ([&] { processor->handleMidiMessage (noteOn (1, 100)); });
    messageThread.join();
    EXPECT_EQ (ProcessorTestAccess::pendingKickVelocity (*processor).load(), 100.0f / 127.0f);

    juce::MidiBuffer none;
    const auto fromThePad = soundAfter (none);

    renewProcessor();
    prepare (44100.0);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (1, 100), 0);
    // The pad's kick must sound the same as the same note placed at position 0 of the first block.
    expectSameSound (fromThePad, soundAfter (midi));
}

TEST_F (MidiInputTest, MappedControllersSetTheirParametersAndEchoInTheSameBlock)
{
    struct Mapping { const char* id; MidiMapEntry entry; };
    struct Value { const char* id; int value; };
    // MidiMapEntry holds the controller number, the channel with 0 for any, and the controller
    // values that map to the parameter's minimum and its maximum. Values between the ends are
    // scaled to the parameter's whole range and values outside them are clamped. {7, 0, 40, 80}
    // gives 0 at 40, 127 at 80 and 0 at 0; {7, 0, 100, 20} is inverted and gives 127 at 20 and 0
    // at 100. Ends that are equal leave their parameter alone.
    const struct
    {
        const char* name;
        std::vector<Mapping> mappings;
        MidiMessage message;
        std::vector<Value> values;   // afterwards
        // Each echo carries the parameter's new integer value, not the incoming controller value.
        // It goes out on the entry's channel (0xB1 for channel 2), or on 0xB0 when the entry takes
        // any channel, in parameter order. That is why the last case echoes Spr_Dcy's 30 before
        // Dig_Dcy's inverted 127 − 30 = 97.
        std::vector<MidiEvent> output;
    } cases[] = {
        { "any channel", { { "Spr_StW", { 7, 0, 0, 127 } } }, controller (5, 7, 64),
          { { "Spr_StW", 64 } }, { echo (0xB0, 7, 64) } },
        { "another channel than the entry's", { { "Spr_StW", { 7, 2, 0, 127 } } }, controller (1, 7, 100),
          { { "Spr_StW", 0 } }, {} },
        { "the entry's channel", { { "Spr_StW", { 7, 2, 0, 127 } } }, controller (2, 7, 100),
          { { "Spr_StW", 100 } }, { echo (0xB1, 7, 100) } },
        { "channel 16", { { "Spr_StW", { 7, 16, 0, 127 } } }, controller (16, 7, 5),
          { { "Spr_StW", 5 } }, { echo (0xBF, 7, 5) } },
        { "another controller", { { "Spr_StW", { 7, 0, 0, 127 } } }, controller (1, 8, 100),
          { { "Spr_StW", 0 } }, {} },
        { "inverted, at its maximum", { { "Spr_StW", { 7, 0, 100, 20 } } }, controller (1, 7, 20),
          { { "Spr_StW", 127 } }, { echo (0xB0, 7, 127) } },
        { "inverted, at its minimum", { { "Dry_Inp", { 7, 0, 100, 20 } } }, controller (1, 7, 100),
          { { "Dry_Inp", 0 } }, { echo (0xB0, 7, 0) } },
        { "inverted, above its span", { { "Dry_Inp", { 7, 0, 100, 20 } } }, controller (1, 7, 110),
          { { "Dry_Inp", 0 } }, { echo (0xB0, 7, 0) } },
        { "inverted, below its span", { { "Spr_StW", { 7, 0, 100, 20 } } }, controller (1, 7, 10),
          { { "Spr_StW", 127 } }, { echo (0xB0, 7, 127) } },
        { "40..80 at 40", { { "Dry_Inp", { 7, 0, 40, 80 } } }, controller (1, 7, 40),
          { { "Dry_Inp", 0 } }, { echo (0xB0, 7, 0) } },
        { "40..80 at 80", { { "Spr_StW", { 7, 0, 40, 80 } } }, controller (1, 7, 80),
          { { "Spr_StW", 127 } }, { echo (0xB0, 7, 127) } },
        { "40..80 at 0", { { "Dry_Inp", { 7, 0, 40, 80 } } }, controller (1, 7, 0),
          { { "Dry_Inp", 0 } }, { echo (0xB0, 7, 0) } },
        { "40..80 at 127", { { "Spr_StW", { 7, 0, 40, 80 } } }, controller (1, 7, 127),
          { { "Spr_StW", 127 } }, { echo (0xB0, 7, 127) } },
        { "0..15 at 15", { { "Spr_StW", { 7, 0, 0, 15 } } }, controller (1, 7, 15),
          { { "Spr_StW", 127 } }, { echo (0xB0, 7, 127) } },
        { "equal ends leave their parameter, others on the controller follow",
          { { "Spr_LoP", { 7, 0, 50, 50 } }, { "Spr_HiP", { 7, 0, 0, 127 } } }, controller (1, 7, 90),
          { { "Spr_LoP", 64 }, { "Spr_HiP", 90 } }, { echo (0xB0, 7, 90) } },
        { "two parameters on one controller, in parameter order",
          { { "Dig_Dcy", { 7, 3, 127, 0 } }, { "Spr_Dcy", { 7, 0, 0, 127 } } }, controller (3, 7, 30),
          { { "Spr_Dcy", 30 }, { "Dig_Dcy", 97 } }, { echo (0xB0, 7, 30), echo (0xB2, 7, 97) } },
    };

    // Each case gets a fresh processor with only its own mappings, one block holding the single
    // message, and then an empty block that must produce no echo.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        renewProcessor();
        prepare (44100.0);
        for (const auto& mapping : c.mappings)
            map (mapping.id, mapping.entry);

        EXPECT_EQ (processMidi ({ c.message }), c.output);
        for (const auto& value : c.values)
            EXPECT_EQ (integerValue (value.id), value.value) << value.id;
        EXPECT_TRUE (processMidi ({}).empty()) << "an echo leaves once";
    }
}

TEST_F (MidiInputTest, RoutingFollowsTheWholeControllerRangeInThreeSteps)
{
    map ("Routing", { 20, 0, 0, 127 });

    for (int value = 0; value <= 127; ++value)
    {
        // The three steps agree with truncating 2 × value / 127: 63 gives 0.99 → 0, 64 gives 1.01
        // → 1, 126 gives 1.98 → 1, and only 127 reaches 2. The echo carries the step, not the
        // controller value.
        const int routing = value < 64 ? 0 : (value < 127 ? 1 : 2);
        EXPECT_EQ (processMidi ({ controller (1, 20, value) }), (std::vector<MidiEvent> { echo (0xB0, 20, routing) })) << value;
        EXPECT_EQ (integerValue ("Routing"), routing) << value;
    }
}

TEST_F (MidiInputTest, MappedChangesTellTheHost)
{
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int index, float value) override { changes.push_back ({ index, value }); }
        void parameterGestureChanged (int, bool) override { ++gestures; }
        std::vector<std::pair<int, float>> changes;
        int gestures = 0;
    } host;

    map ("Dig_Dmp", { 7, 0, 0, 127 });
    parameter ("Dig_Dmp").addListener (&host);
    processMidi ({ controller (1, 7, 100) });
    parameter ("Dig_Dmp").removeListener (&host);

    // A mapped controller tells the host once, with Dig_Dmp's index 12 and the knob position
    // 100/127, and begins or ends no change gesture.
    EXPECT_EQ (host.changes, (std::vector<std::pair<int, float>> { { 12, 100.0f / 127.0f } }));
    EXPECT_EQ (host.gestures, 0) << "no change gestures";
}

TEST_F (MidiInputTest, LearningTakesTheControllerAndChannelBeforeMapping)
{
    // Index 11 is Dig_Dcy. The first controller received takes over both the controller number and
    // the channel, and also sets the parameter: 127 becomes 1.0, echoed on channel 3 (0xB2).
    processor->setMidiLearnParameter (11);

    EXPECT_EQ (processMidi ({ controller (3, 74, 127) }), (std::vector<MidiEvent> { echo (0xB2, 74, 127) }));
    EXPECT_EQ (entryOf ("Dig_Dcy"), (MidiMapEntry { 74, 3, 0, 127 }));
    EXPECT_EQ (parameter ("Dig_Dcy").getValue(), 1.0f);

    // Still learning: the next controller moves the entry, keeping its range.
    map ("Dig_Dcy", { 74, 3, 127, 0 });
    // The inverted range set above is kept while cc 20 on channel 1 is learned, so the value 127
    // lands on 0 and is echoed as 0 on 0xB0.
    EXPECT_EQ (processMidi ({ controller (1, 20, 127) }), (std::vector<MidiEvent> { echo (0xB0, 20, 0) }));
    EXPECT_EQ (entryOf ("Dig_Dcy"), (MidiMapEntry { 20, 1, 127, 0 }));
    EXPECT_EQ (parameter ("Dig_Dcy").getValue(), 0.0f);

    // Done learning: other controllers change nothing.
    processor->setMidiLearnParameter (-1);
    // Controller 21 is unmapped, so once learning ends nothing is changed and nothing is echoed.
    EXPECT_TRUE (processMidi ({ controller (1, 21, 64) }).empty());
    EXPECT_EQ (entryOf ("Dig_Dcy"), (MidiMapEntry { 20, 1, 127, 0 }));

    // A target outside the parameters learns nothing and harms nothing.
    for (const int target : { 20, 1000, -7 })
    {
        processor->setMidiLearnParameter (target);
        EXPECT_TRUE (processMidi ({ controller (1, 22, 64) }).empty());
    }
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NE (processor->getMidiMapEntry (i).cc, 22);
}

TEST_F (MidiInputTest, ProgramChangesSelectProgramsWhenTheSettingAllowsIt)
{
    // Mapping Spr_LoP makes a program change visible in the output, as the echo of that
    // parameter's new value.
    map ("Spr_LoP", { 7, 0, 0, 127 });
    ASSERT_EQ (integerValues(), factoryProgramValues (0));

    EXPECT_TRUE (processMidi ({ MidiMessage::programChange (3, 5) }).empty());
    EXPECT_EQ (processor->getCurrentProgram(), 0) << "\"Receive MIDI Program\" is off by default";
    EXPECT_EQ (integerValues(), factoryProgramValues (0));

    processor->setGlobalSetting (receiveMidiProgramSetting, 1);
    HostNotifications host (*processor);
    // With the setting on, a program change on any channel selects that slot, and the new value of
    // the mapped parameter is echoed in the same block.
    EXPECT_EQ (processMidi ({ MidiMessage::programChange (3, 5) }),
               (std::vector<MidiEvent> { echo (0xB0, 7, factoryProgramValues (5)[0]) })) << "echoed in the same block";
    EXPECT_EQ (processor->getCurrentProgram(), 5);
    EXPECT_EQ (integerValues(), factoryProgramValues (5));
    // Host notifications are counted only after deliverPostedMessages runs: one program change and
    // one change per parameter.
    deliverPostedMessages();
    EXPECT_EQ (host.programChanges.load(), 1);
    EXPECT_EQ (host.parameterChanges.load(), numParameters) << "each parameter once, at the value it ends at";

    // Program 127 on channel 16 reaches the highest slot.
    processMidi ({ MidiMessage::programChange (16, 127) });
    EXPECT_EQ (processor->getCurrentProgram(), 127);

    processor->setGlobalSetting (receiveMidiProgramSetting, 0);
    processMidi ({ MidiMessage::programChange (1, 2) });
    EXPECT_EQ (processor->getCurrentProgram(), 127);
}

TEST_F (MidiInputTest, NothingIsHandledWhileTheEnginesAreBusy)
{
    map ("Spr_Lvl", { 7, 0, 0, 127 });
    processor->setMidiLearnParameter (3);
    processor->setGlobalSetting (receiveMidiProgramSetting, 1);

    // While enginesBusy is set, the note, the mapped controller, the controller that would be
    // learned and the program change are all dropped.
    ProcessorTestAccess::enginesBusy (*processor) = true;
    const auto output = processMidi ({ noteOn (1, 127), controller (1, 7, 127), controller (2, 30, 5), MidiMessage::programChange (1, 5) });
    ProcessorTestAccess::enginesBusy (*processor) = false;

    EXPECT_TRUE (output.empty());
    EXPECT_EQ (integerValue ("Spr_Lvl"), 32);
    // Index 3, the learn target, is Spr_Dmp. Its entry keeps the unmapped default, with cc -1 and
    // the full 0 to 127 range.
    EXPECT_EQ (entryOf ("Spr_Dmp"), (MidiMapEntry { -1, 0, 0, 127 })) << "nothing learned";
    EXPECT_EQ (ProcessorTestAccess::pendingKickVelocity (*processor).load(), 0.0f);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    // Later silent blocks stay silent too, so no kick was held back while the engines were busy.
    EXPECT_LT (peakOf (processSilence (4096)), 1.0e-6f) << "no kick afterwards either";
}

TEST_F (MidiInputTest, OnlyTheEchoesLeaveAtPositionZero)
{
    map ("Spr_Tns", { 7, 0, 0, 127 });

    juce::MidiBuffer midi;
    midi.addEvent (noteOn (1, 90), 3);
    midi.addEvent (controller (1, 8, 1), 10);
    midi.addEvent (MidiMessage::programChange (1, 2), 20);
    midi.addEvent (MidiMessage::pitchWheel (1, 300), 30);
    midi.addEvent (controller (4, 7, 33), 40);
    midi.addEvent (MidiMessage::createSysExMessage ("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C", 12), 50);
    midi.addEvent (MidiMessage::noteOff (1, 60), 60);

    // Only the echo of the mapped controller, received at sample 40 on channel 4, comes out. No
    // input event is passed through: not the note, the unmapped controller, the program change
    // while the setting is off, the pitch bend, the sysex or the note-off. The entry takes any
    // channel, so the echo goes out on 0xB0.
    EXPECT_EQ (processMidiBuffer (midi), (std::vector<MidiEvent> { echo (0xB0, 7, 33) }));
}

TEST_F (MidiInputTest, MalformedAndOddEventsAreIgnored)
{
    map ("Spr_Tns", { 7, 0, 0, 127 });
    processor->setMidiLearnParameter (5);
    // The controller mapping, the learn target (Spr_Tbr) and program reception are all switched
    // on, so any malformed event that was misread as a controller, a program change or a note
    // would show in the checks below.
    processor->setGlobalSetting (receiveMidiProgramSetting, 1);

    // A 300-byte sysex, correctly framed by F0 and F7, among the malformed events.
    std::vector<juce::uint8> longSysEx (300, 0x11);
    longSysEx.front() = 0xF0;
    longSysEx.back() = 0xF7;

    auto midi = rawEvents ({
        longSysEx,
        { 0xB0 },                 // a control change cut short
        { 0xB0, 7 },
        { 0x90, 60 },             // a note-on without its velocity
        { 0xB0, 0x87, 0x40 },     // data bytes with the top bit set
        { 0xB0, 7, 0xC0 },
        { 0x90, 60, 0xC8 },
        { 0xC0, 0x85 },
        { 0xFF, 0x2F, 0x00 },     // a file's meta event
        { 0xF8 },                 // clock
        { 0x07, 0x40, 0x40 },     // data bytes without a status byte
    });

    EXPECT_TRUE (processMidiBuffer (midi).empty());
    // Spr_Tns keeps its value of 64, Spr_Tbr learns nothing, the program stays at 0 and no output
    // is produced.
    EXPECT_EQ (integerValue ("Spr_Tns"), 64);
    EXPECT_EQ (entryOf ("Spr_Tbr"), (MidiMapEntry { -1, 0, 0, 127 }));
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_LT (peakOf (processSilence (4096)), 1.0e-6f) << "no kick";

    // The same through the direct entry the editor uses.
    processor->handleMidiMessage (MidiMessage (0x90, 0.0));
    processor->handleMidiMessage (MidiMessage (0xB0, 7, 0.0));
    processor->handleMidiMessage (MidiMessage());
    EXPECT_EQ (ProcessorTestAccess::pendingKickVelocity (*processor).load(), 0.0f);
    EXPECT_EQ (entryOf ("Spr_Tbr"), (MidiMapEntry { -1, 0, 0, 127 }));
}

TEST_F (MidiInputTest, ChangesFromOtherThreadsAreEchoedWithTheNextBlock)
{
    // Dry_Inp answers controller 9 on channel 4, so its echo goes out on 0xB3; Routing takes any
    // channel, so its echo goes out on 0xB0.
    map ("Dry_Inp", { 9, 4, 0, 127 });
    map ("Routing", { 10, 0, 0, 127 });

    std::thread host ([&]
    {
        parameter ("Dry_Inp").setValueNotifyingHost (0.5f);
        parameter ("Routing").setValueNotifyingHost (1.0f);
        parameter ("Spr_LoP").setValueNotifyingHost (0.25f);   // unmapped: no echo
    });
    host.join();

    // Values set from another thread are echoed with the next block, in parameter order. Dry_Inp
    // at 0.5 gives 127 × 0.5 = 63.5, truncated to 63, and Routing at 1.0 gives 2. The following
    // block echoes nothing.
    EXPECT_EQ (processMidi ({}), (std::vector<MidiEvent> { echo (0xB3, 9, 63), echo (0xB0, 10, 2) }));
    EXPECT_TRUE (processMidi ({}).empty());

    // The latest change of a parameter is the one echoed.
    parameter ("Dry_Inp").setValue (0.1f);
    parameter ("Dry_Inp").setValue (0.2f);
    // 0.2 gives 127 × 0.2 = 25.4, truncated to 25; the earlier change to 0.1 is not sent.
    EXPECT_EQ (processMidi ({}), (std::vector<MidiEvent> { echo (0xB3, 9, 25) }));

    // Values outside the parameter's range and changes while the engines are busy are
    // not echoed.
    parameter ("Dry_Inp").setValue (1.5f);
    ProcessorTestAccess::enginesBusy (*processor) = true;
    parameter ("Dry_Inp").setValue (0.3f);
    ProcessorTestAccess::enginesBusy (*processor) = false;
    // Neither the out-of-range value nor the change made while busy produces an echo in the next
    // block.
    EXPECT_TRUE (processMidi ({}).empty());
}

TEST_F (MidiInputTest, ARebuildEchoesEveryMappedParameter)
{
    map ("Spr_LoP", { 1, 0, 0, 127 });
    map ("Routing", { 2, 5, 0, 127 });

    // The fixture prepared at 44100 Hz, so 48000 Hz rebuilds the engines. Every mapped parameter
    // is then echoed with its current value: Spr_LoP 64 on 0xB0, and Routing 1 on channel 5
    // (0xB4).
    prepare (48000.0);   // a new internal rate: the engines are rebuilt and fed again
    EXPECT_EQ (processMidi ({}), (std::vector<MidiEvent> { echo (0xB0, 1, 64), echo (0xB4, 2, 1) }));

    prepare (48000.0);   // no rebuild, no echo
    EXPECT_TRUE (processMidi ({}).empty());
}
