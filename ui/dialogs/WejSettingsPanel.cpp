/*
 * Builds the global settings panel from the settings table. The constructor reads each setting's
 * current value from the processor. It adds a tick box when the range holds exactly two values and
 * a drop-down list otherwise, and places each control with nextRowBounds, which fills a grid
 * column by column. Each control's component ID is its setting key, so buttonClicked and
 * comboBoxChanged both go through setSettingByKey, which adds the row's minimum and writes the
 * result into the processor. The destructor asks the processor to save.
 */
#include "WejSettingsPanel.h"

#include "Processor.h"

namespace lorvaneq
{

namespace
{
    namespace layout
    {
        // Rows of 38 pixels from y 44, columns of 360 pixels from x 140, 8 rows a column.
        constexpr int firstRowX = 140;
        constexpr int firstRowY = 44;
        constexpr int columnWidth = 360;
        constexpr int rowHeight = 38;
        constexpr int rowsPerColumn = 8;

        constexpr int toggleWidth = 250;
        constexpr int comboWidth = 200;
        constexpr int controlHeight = 24;

        constexpr int headerHeight = 24;
        constexpr int outlineThickness = 3;
        constexpr float titleHeight = 18.0f;

        // Pinned to the panel's top right corner: with the panel width of 480 it starts at x 420.
        inline juce::Rectangle<int> closeButton (int panelWidth) { return { panelWidth - 60, 1, 60, 22 }; }
    }

    // A tick box that space ticks as Return does: it holds the keyboard after a click, and
    // the framework's buttons take Return only.
    class TickBox : public juce::ToggleButton
    {
    public:
        using juce::ToggleButton::ToggleButton;

        bool keyPressed (const juce::KeyPress& key) override
        {
            // Space clicks only while the box is enabled; every other key, and space on a disabled
            // box, goes to the base class.
            if (isEnabled() && key == juce::KeyPress::spaceKey)
            {
                triggerClick();
                return true;
            }
            return juce::ToggleButton::keyPressed (key);
        }
    };

    const juce::Colour backgroundColour { 0xf91f2222 };
    const juce::Colour frameColour { 0xffc0c0c0 };
    const juce::Colour titleColour { 0xff000000 };
}

WejSettingsPanel::WejSettingsPanel (LorvaneqAudioProcessor* processorToEdit,
                                    const SettingDefinition (&table)[numSettings])
    : processor (processorToEdit),
      definitions (table)
{
    setSize (panelWidth, panelHeight);
    // Tab goes round the panel's own controls, and the window the panel sits in never
    // hands one of them the keyboard by itself (on a click beside them, say).
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    addAndMakeVisible (closeButton);
    closeButton.setBounds (layout::closeButton (getWidth()));
    closeButton.setButtonText (TRANS ("Close"));
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.onClick = [this] { closeButtonLambda(); };

    for (int i = 0; i < numSettings; ++i)
    {
        const auto& definition = definitions[i];
        const auto value = processor->getGlobalSetting (i);

        // A range of exactly two values, such as 0..1, gets a tick box; it starts ticked for any
        // nonzero value.
        if (definition.maxValue - definition.minValue == 1)
        {
            addToggleRow (definition.key, definition.label, value != 0);
            continue;
        }

        auto* combo = addComboBoxRow (definition.key, definition.label);

        // Item ids are value + 1, so a range 0..3 gives the items "0" to "3" with ids 1 to 4.
        for (auto v = definition.minValue; v <= definition.maxValue; ++v)
            if (v + 1 != 0)   // an item id of 0 cannot be added
                combo->addItem (TRANS (juce::String (v)), v + 1);

        // The selection is made by index, not by id: value 2 on a row with minimum 0 selects index
        // 2, the item "2". It is made without notification so that building the list writes
        // nothing back to the processor.
        combo->setSelectedItemIndex (value - definition.minValue, juce::dontSendNotification);
    }
}

WejSettingsPanel::~WejSettingsPanel()
{
    // Changes reach the processor as soon as they are made, but they are only saved here, when the
    // panel is destroyed.
    processor->saveSettings();
}

juce::Rectangle<int> WejSettingsPanel::nextRowBounds (int controlWidth)
{
    // The third control, at row 2 of column 0, gets x 140 and y 2 * 38 + 44 = 120.
    const juce::Rectangle<int> bounds (column * layout::columnWidth + layout::firstRowX,
                                       row * layout::rowHeight + layout::firstRowY,
                                       controlWidth, layout::controlHeight);

    // After the eighth control the grid wraps, so the ninth goes to row 0 of column 1 at x 500.
    if (++row == layout::rowsPerColumn)
    {
        row = 0;
        ++column;
    }

    return bounds;
}

void WejSettingsPanel::addToggleRow (const juce::String& key, const juce::String& label, bool initialState)
{
    // The key becomes the component ID, which buttonClicked later uses to find the setting's row.
    auto* toggle = toggles.add (new TickBox (key));
    addAndMakeVisible (toggle);
    toggle->setComponentID (key);
    toggle->setButtonText (label);
    toggle->setBounds (nextRowBounds (layout::toggleWidth));
    toggle->addListener (this);
    // Set after the listener is attached but without notification, so the initial state is not
    // written back.
    toggle->setToggleState (initialState, juce::dontSendNotification);
}

juce::ComboBox* WejSettingsPanel::addComboBoxRow (const juce::String& key, const juce::String& label)
{
    auto* combo = combos.add (new juce::ComboBox (key));
    addAndMakeVisible (combo);
    combo->setComponentID (key);
    combo->setEditableText (false);
    combo->setBounds (nextRowBounds (layout::comboWidth));
    combo->addListener (this);

    auto* caption = labels.add (new juce::Label (key, label));
    addAndMakeVisible (caption);
    caption->setText (label, juce::dontSendNotification);
    caption->attachToComponent (combo, true);
    caption->setEditable (false, false, false);

    return combo;
}

void WejSettingsPanel::setSettingByKey (const juce::String& key, double value)
{
    for (int i = 0; i < numSettings; ++i)
    {
        if (key == definitions[i].key)
        {
            // The value is truncated and shifted by the row's minimum: index 2 on a row with
            // minimum 1 writes 3. Only the first row with a matching key is changed.
            processor->setGlobalSetting (i, static_cast<std::int32_t> (value) + definitions[i].minValue);
            return;
        }
    }
}

void WejSettingsPanel::buttonClicked (juce::Button* button)
{
    // A ticked box sends 1 and an unticked one 0, before the minimum is added.
    setSettingByKey (button->getComponentID(), button->getToggleState() ? 1.0 : 0.0);
}

void WejSettingsPanel::comboBoxChanged (juce::ComboBox* comboBox)
{
    setSettingByKey (comboBox->getComponentID(), comboBox->getSelectedItemIndex());
}

void WejSettingsPanel::closeButtonLambda()
{
    // Closing is the owner's business: without its handler the button does nothing.
    if (onClose)
        onClose();
}

void WejSettingsPanel::paint (juce::Graphics& g)
{
    // The header bar is filled in the frame colour, and the title is drawn in black, centred over
    // it.
    g.fillAll (backgroundColour);

    g.setColour (frameColour);
    g.drawRect (getLocalBounds(), layout::outlineThickness);
    g.fillRect (0, 0, getWidth(), layout::headerHeight);

    g.setColour (titleColour);
    g.setFont (layout::titleHeight);
    g.drawText (TRANS ("Global Settings"), 0, 0, getWidth(), layout::headerHeight,
                juce::Justification::centred, true);
}

void WejSettingsPanel::resized()
{
    // Every child is placed once, by the constructor.
}

} // namespace lorvaneq
