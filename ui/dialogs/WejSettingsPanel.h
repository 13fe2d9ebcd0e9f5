#pragma once

#include "SettingDefinitions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lorvaneq
{

class LorvaneqAudioProcessor;

// The global settings panel, 480 x 240: one row per setting of the table, a tick box for
// a setting with two values and a drop-down list for a wider range. A change is written
// into the processor's settings at once; "Settings.xml" is written when the panel is
// destroyed. Its owner shows it, fades it with its animator and closes it through onClose,
// which the Close button calls. Message thread only.
class WejSettingsPanel : public juce::Component,
                         public juce::Button::Listener,
                         public juce::ComboBox::Listener
{
public:
    // The rows come from the settings table (tests give a table of their own).
    explicit WejSettingsPanel (LorvaneqAudioProcessor* processorToEdit,
                               const SettingDefinition (&table)[numSettings] = settingDefinitions);
    ~WejSettingsPanel() override;

    // A tick box row for the setting key, ticked or not.
    void addToggleRow (const juce::String& key, const juce::String& label, bool initialState);
    // A drop-down row for the setting key, with its label to its left; the caller adds the items.
    juce::ComboBox* addComboBoxRow (const juce::String& key, const juce::String& label);

    // Writes a setting: the table row with exactly this key takes the value (truncated)
    // plus the row's minimum. A key of no row changes nothing.
    void setSettingByKey (const juce::String& key, double value);

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The panel's size.
    static constexpr int panelWidth = 480;
    static constexpr int panelHeight = 240;

    // Called by the Close button; set by the owner. While it is empty, Close does nothing.
    std::function<void()> onClose;

private:
    // The Close button's handler.
    void closeButtonLambda();

    // Places a row's control in the grid and moves the grid on.
    juce::Rectangle<int> nextRowBounds (int controlWidth);

    LorvaneqAudioProcessor* processor;
    const SettingDefinition (&definitions)[numSettings];

    // Where the next control goes: its row (0..7) within its column.
    int row = 0;
    int column = 0;

    juce::TextButton closeButton;
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<juce::ToggleButton> toggles;
    juce::OwnedArray<juce::ComboBox> combos;

public:
    // The owner's fades of the panel (150 ms).
    juce::ComponentAnimator animator;

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WejSettingsPanel)
};

} // namespace lorvaneq
