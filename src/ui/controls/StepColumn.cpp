/*
 * Builds one step's eight widgets inside the grid component, styles them, and binds the two
 * sliders and four pads to that step's parameters through links made last, once every widget
 * exists. The grid then drives the column through setVisible and setBounds, which touch each
 * widget in turn, and through showNoteName, which relabels the note only when the name to show
 * changes. The pads borrow the given LED style until the destructor takes it off them.
 */
#include "ui/controls/StepColumn.h"

#include "core/ParamIDs.h"
#include "ui/controls/StepNoteName.h"
#include "ui/style/SeqTheme.h"

StepColumn::StepColumn(juce::AudioProcessorValueTreeState& tree, int step, juce::LookAndFeel& ledStyle,
                       juce::Component& grid)
{
    // Twelve whole positions, one per pitch class, which stepPitchClass reads back as 0..11.
    noteSlider.setRange(0.0, 11.0, 1.0);
    noteSlider.setColour(juce::Slider::thumbColourId, SeqTheme::highlight);
    noteSlider.setColour(juce::Slider::trackColourId, SeqTheme::stepOn);
    noteSlider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    // addChildComponent does not make it visible; setVisible shows it when its page is shown.
    grid.addChildComponent(noteSlider);

    noteLabel.setJustificationType(juce::Justification::centred);
    noteLabel.setColour(juce::Label::textColourId, SeqTheme::highlight);
    noteLabel.setFont(juce::Font(13.0f, juce::Font::bold));
    grid.addChildComponent(noteLabel);

    // An octave offset in whole steps from -2 to 2, with its number dimmed in the text box to the
    // right.
    octaveSlider.setRange(-2.0, 2.0, 1.0);
    octaveSlider.setColour(juce::Slider::thumbColourId, SeqTheme::slideClr);
    octaveSlider.setColour(juce::Slider::trackColourId, SeqTheme::stepOn);
    octaveSlider.setColour(juce::Slider::textBoxTextColourId,
                           SeqTheme::text.withAlpha(static_cast<juce::uint8>(0x73)));
    octaveSlider.setTextBoxStyle(juce::Slider::TextBoxRight, false, 30, 18);
    grid.addChildComponent(octaveSlider);

    const std::pair<juce::ToggleButton*, juce::Colour> pads[] = { { &gateButton, SeqTheme::highlight },
                                                                  { &accentButton, SeqTheme::accentClr },
                                                                  { &slideButton, SeqTheme::slideClr },
                                                                  { &tieButton, SeqTheme::tieClr } };
    for (const auto& [pad, colour] : pads)
    {
        pad->setColour(juce::ToggleButton::tickColourId, colour);
        pad->setLookAndFeel(&ledStyle);
        grid.addChildComponent(*pad);
    }

    // Numbered from 1 on screen: step 0 shows "1", step 63 shows "64".
    stepLabel.setText(juce::String(step + 1), juce::dontSendNotification);
    stepLabel.setJustificationType(juce::Justification::centred);
    stepLabel.setColour(juce::Label::textColourId, SeqTheme::text);
    grid.addChildComponent(stepLabel);

    // One ID per field of this step; each link below looks up its parameter in `tree` by that ID.
    const auto id = [step](const char* field) { return ParamIdBuilder::step(step, field); };
    noteLink = std::make_unique<SliderParameterLink>(tree, id(StepField::noteClass), noteSlider);
    octaveLink = std::make_unique<SliderParameterLink>(tree, id(StepField::octave), octaveSlider);
    gateLink = std::make_unique<ButtonParameterLink>(tree, id(StepField::gate), gateButton);
    accentLink = std::make_unique<ButtonParameterLink>(tree, id(StepField::accent), accentButton);
    slideLink = std::make_unique<ButtonParameterLink>(tree, id(StepField::slide), slideButton);
    tieLink = std::make_unique<ButtonParameterLink>(tree, id(StepField::tie), tieButton);
}

StepColumn::~StepColumn()
{
    for (auto* pad : { &gateButton, &accentButton, &slideButton, &tieButton })
        pad->setLookAndFeel(nullptr);
}

template <typename Fn>
void StepColumn::forEachWidget(Fn&& fn)
{
    // Only the eight components; the links are not widgets.
    for (juce::Component* widget :
         std::initializer_list<juce::Component*> { &noteSlider, &octaveSlider, &gateButton, &accentButton,
                                                   &slideButton, &tieButton, &stepLabel, &noteLabel })
        fn(*widget);
}

void StepColumn::setVisible(bool shouldBeVisible)
{
    // The column is not a Component itself, so showing it means showing each widget.
    forEachWidget([shouldBeVisible](juce::Component& widget) { widget.setVisible(shouldBeVisible); });
}

void StepColumn::setBounds(const StepGridLayout::ColumnCells& cells)
{
    stepLabel.setBounds(cells.stepLabel);
    noteSlider.setBounds(cells.noteSlider);
    noteLabel.setBounds(cells.noteLabel);
    octaveSlider.setBounds(cells.octaveSlider);
    gateButton.setBounds(cells.gateButton);
    accentButton.setBounds(cells.accentButton);
    slideButton.setBounds(cells.slideButton);
    tieButton.setBounds(cells.tieButton);
}

void StepColumn::showNoteName(float noteClass, bool useFlats)
{
    // The key folds in the spelling: a value of 3.4 gives 3 + 12 = 15 with flats and 3 with
    // sharps, so switching flats relabels even where the pitch class stays the same.
    const int name = stepPitchClass(noteClass) + (useFlats ? 12 : 0);
    // Keys run 0..23, so the starting -1 never matches and the first call always sets the text.
    if (name == shownName)
        return;
    shownName = name;
    noteLabel.setText(stepNoteName(noteClass, useFlats), juce::dontSendNotification);
}
