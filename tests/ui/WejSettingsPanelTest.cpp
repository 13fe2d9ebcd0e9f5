// The settings panel on a real processor: its rows, the settings it writes at once, the
// file it writes when it goes, and its Close button.

#include "dialogs/WejSettingsPanel.h"

#include "TestSupport.h"
#include "UiTestSupport.h"

using namespace lorvaneq;

namespace
{
    using namespace uitest;

    // Each test gets a temporary home and a fresh processor. `home` is declared first, so it
    // exists before the processor is built and outlives it.
    class WejSettingsPanelTest : public WindowTest
    {
    protected:
        juce::File settingsFile() const { return home.dataFolder().getChildFile ("Settings.xml"); }

        // The value that "Settings.xml" holds for a key, or -1 when the file or the entry
        // is missing.
        int savedValue (const char* key) const
        {
            // A missing or unparsable file gives no document, and therefore -1. Otherwise the
            // first `SETTING` whose `ID` matches gives its `Value`.
            if (auto xml = juce::XmlDocument::parse (settingsFile()))
                for (auto* setting : xml->getChildWithTagNameIterator ("SETTING"))
                    if (setting->getStringAttribute ("ID") == key)
                        return setting->getIntAttribute ("Value");
            return -1;
        }

        TemporaryHome home { true };
        std::unique_ptr<LorvaneqAudioProcessor> processor = std::make_unique<LorvaneqAudioProcessor>();
    };

    // Returns the first `TextButton` child, which is the Close button, as the panel holds one text
    // button and three tick boxes.
    juce::TextButton* closeButtonOf (WejSettingsPanel& panel)
    {
        for (auto* child : panel.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                return button;
        return nullptr;
    }
}

TEST_F (WejSettingsPanelTest, ShowsOneTickBoxPerSettingTickedAsTheSettingsSay)
{
    // The panel reads the settings when it is built, so they are set before construction.
    processor->setGlobalSetting (showToolTipsSetting, 1);
    processor->setGlobalSetting (showVuMetersSetting, 0);
    processor->setGlobalSetting (receiveMidiProgramSetting, 1);

    WejSettingsPanel panel (processor.get());
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 480, 240));

    struct Row { const char* key; const char* label; int y; bool ticked; };

    // The rows step 38 pixels from y 44 (44, 82, 120). Each control's ID and name are the
    // setting's key.
    for (const auto& row : { Row { "glb_stt", "Show Tool Tips", 44, true },
                             Row { "glb_svu", "Show VU Meters", 82, false },
                             Row { "glb_rpc", "Receive MIDI Program", 120, true } })
    {
        SCOPED_TRACE (row.key);
        auto* toggle = dynamic_cast<juce::ToggleButton*> (panel.findChildWithID (row.key));
        ASSERT_NE (toggle, nullptr);
        EXPECT_EQ (toggle->getName(), row.key);
        EXPECT_EQ (toggle->getButtonText(), row.label);
        EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (140, row.y, 250, 24));
        EXPECT_EQ (toggle->getToggleState(), row.ticked);
        EXPECT_TRUE (toggle->isVisible());
    }

    auto* close = closeButtonOf (panel);
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getButtonText(), "Close");
    // The Close button's right edge is 420 + 60 = 480, the panel's width.
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (420, 1, 60, 22));
    EXPECT_EQ (panel.getNumChildComponents(), 4) << "the Close button and three tick boxes, no list or label";
}

TEST_F (WejSettingsPanelTest, ATickTakesEffectAtOnceAndTheFileIsWrittenWhenThePanelGoes)
{
    processor->setGlobalSetting (showVuMetersSetting, 1);
    processor->setGlobalSetting (receiveMidiProgramSetting, 0);
    // The file is written with `glb_svu` 1 and `glb_rpc` 0, so the checks below can tell the old
    // file from a rewritten one.
    processor->saveSettings();

    auto panel = std::make_unique<WejSettingsPanel> (processor.get());
    editor.addAndMakeVisible (*panel);

    // Each click flips the tick and writes the processor's setting at once.
    click (*panel->findChildWithID ("glb_svu"));
    click (*panel->findChildWithID ("glb_rpc"));

    EXPECT_EQ (processor->getGlobalSetting (showVuMetersSetting), 0);
    EXPECT_EQ (processor->getGlobalSetting (receiveMidiProgramSetting), 1);

    // Program changes are received from now on, before the panel is closed.
    processor->handleMidiMessage (juce::MidiMessage::programChange (1, 7));
    EXPECT_EQ (processor->getCurrentProgram(), 7);

    // The file keeps the old values until the panel is deleted.
    EXPECT_EQ (savedValue ("glb_svu"), 1);
    EXPECT_EQ (savedValue ("glb_rpc"), 0);

    // Deleting the panel writes the file. All three keys then match the processor, including the
    // untouched `glb_stt`.
    panel.reset();
    EXPECT_EQ (savedValue ("glb_stt"), processor->getGlobalSetting (showToolTipsSetting));
    EXPECT_EQ (savedValue ("glb_svu"), 0);
    EXPECT_EQ (savedValue ("glb_rpc"), 1);
}

TEST_F (WejSettingsPanelTest, CloseCallsTheOwnersHandlerAndDoesNothingWithoutOne)
{
    WejSettingsPanel panel (processor.get());
    editor.addAndMakeVisible (panel);

    int closes = 0;
    // With a handler set, Close only calls it and leaves the panel visible and in place.
    panel.onClose = [&] { ++closes; };
    click (*closeButtonOf (panel));
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (panel.isVisible()) << "closing is the owner's business while it has a handler";

    // With no handler, the Close click changes nothing.
    panel.onClose = nullptr;
    click (*closeButtonOf (panel));
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getParentComponent(), &editor);
}

TEST_F (WejSettingsPanelTest, KeysMatchExactly)
{
    processor->setGlobalSetting (showToolTipsSetting, 1);
    WejSettingsPanel panel (processor.get());

    // Keys are compared whole and case-sensitively, so an upper-case key, a prefix and an empty
    // key each change nothing.
    panel.setSettingByKey ("GLB_STT", 0.0);
    panel.setSettingByKey ("glb_st", 0.0);
    panel.setSettingByKey ("", 0.0);
    EXPECT_EQ (processor->getGlobalSetting (showToolTipsSetting), 1);

    // The value is truncated to an integer, so 0.9 becomes 0 and the setting goes from 1 to 0.
    panel.setSettingByKey ("glb_stt", 0.9);   // truncated
    EXPECT_EQ (processor->getGlobalSetting (showToolTipsSetting), 0);
}

TEST_F (WejSettingsPanelTest, AWiderRangeGivesADropDownListWithItsLabel)
{
    // A table whose last setting ranges over 1..4.
    const SettingDefinition table[numSettings] = {
        settingDefinitions[0],
        settingDefinitions[1],
        { "glb_rpc", "Reverb Colour", 1, 4, 1 },
    };
    // The third entry keeps the key `glb_rpc`, so it still maps to `receiveMidiProgramSetting`.
    // Its range of 1..4 makes the panel build a drop-down list instead of a tick box, and value 3
    // should select "3".
    processor->setGlobalSetting (receiveMidiProgramSetting, 3);

    WejSettingsPanel panel (processor.get(), table);
    editor.addAndMakeVisible (panel);

    auto* combo = dynamic_cast<juce::ComboBox*> (panel.findChildWithID ("glb_rpc"));
    ASSERT_NE (combo, nullptr);
    EXPECT_EQ (combo->getName(), "glb_rpc");
    // The list takes the tick box row's place at (140, 120), but is 200 wide.
    EXPECT_EQ (combo->getBounds(), juce::Rectangle<int> (140, 120, 200, 24));
    EXPECT_FALSE (combo->isTextEditable());

    ASSERT_EQ (combo->getNumItems(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (combo->getItemText (i), juce::String (i + 1));
        // Item text is the value and the id is the value plus 1: value 1 is id 2 and value 4 is id
        // 5. `ComboBox` treats id 0 as nothing selected.
        EXPECT_EQ (combo->getItemId (i), i + 2);
    }
    EXPECT_EQ (combo->getText(), "3") << "the item of the setting's value";

    // Keeps the last `Label` found; in this panel there is only one.
    juce::Label* label = nullptr;
    for (auto* child : panel.getChildren())
        if (auto* found = dynamic_cast<juce::Label*> (child))
            label = found;
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Reverb Colour");
    EXPECT_EQ (label->getAttachedComponent(), combo);
    // The label sits directly left of the list, touching it, at the same height.
    EXPECT_EQ (label->getRight(), combo->getX());
    EXPECT_EQ (label->getHeight(), combo->getHeight());

    // A synchronous notification runs the panel's change handler before the next line. Index 1 is
    // "2", so the setting becomes 2.
    combo->setSelectedItemIndex (1, juce::sendNotificationSync);   // "2", as a user's choice
    EXPECT_EQ (processor->getGlobalSetting (receiveMidiProgramSetting), 2);
}
