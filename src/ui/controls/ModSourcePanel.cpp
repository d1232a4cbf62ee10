/*
 * Builds the modulation panel: four radio tabs pick one of two LFOs or two envelopes, and each
 * source owns a curve view and a set of widgets, all made once as children of the panel. Every
 * source's view and widgets are built at construction; updateVisibility shows only the selected
 * source's, choosing between an LFO's preview and its breakpoint editor and between its rate knob
 * and its synced-rate box from the raw waveform and sync values. A 66 ms timer calls
 * updateVisibility again, so a change to those parameters switches the view without any callback.
 * resized gives each source's view and widgets the same places.
 */
#include "ui/controls/ModSourcePanel.h"

#include "core/ChoiceLists.h"
#include "core/ParamIDs.h"
#include "engine/Lfo.h"
#include "ui/controls/ModSourceDrag.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

namespace
{
// Shared by the four tabs, so turning one on turns the others off.
constexpr int tabRadioGroup = 8501;

void styleCaption(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setColour(juce::Label::textColourId, Theme::textDim);
    label.setFont(juce::Font(10.0f));
}

void tintKnob(juce::Slider& knob, juce::Colour colour)
{
    knob.setColour(juce::Slider::rotarySliderFillColourId, colour);
    knob.setColour(juce::Slider::thumbColourId, colour);
}

// A choice parameter's items in its order: item ID = choice index + 1.
template <size_t count>
void addItems(juce::ComboBox& box, const char* const (&items)[count])
{
    // Item IDs start at 1, so the choice at index 0 gets ID 1.
    for (size_t i = 0; i < count; ++i)
        box.addItem(items[i], static_cast<int>(i) + 1);
}

} // namespace

ModSourcePanel::SourceTabButton::SourceTabButton(const juce::String& tabText, int index)
    : juce::TextButton(tabText),
      sourceIndex(index)
{
}

ModSourcePanel::SourceTabButton::~SourceTabButton() = default;

// Starts the routing drag once the mouse has moved at least startDistance pixels from the press; a
// move of 3 pixels does nothing.
void ModSourcePanel::SourceTabButton::mouseDrag(const juce::MouseEvent& e)
{
    if (e.getDistanceFromDragStart() < ModSourceDrag::startDistance)
        return;
    // Without a drag container above the tab there is nowhere to start the drag, and it is
    // skipped.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    // One drag per gesture: later drag events of the same gesture find it already running.
    if (container == nullptr || container->isDragAndDropActive())
        return;
    // An empty image lets JUCE drag a snapshot of the tab; false keeps the drop to this
    // container's own windows.
    container->startDragging(ModSourceDrag::descriptionFor(sourceIndex), this, juce::ScaledImage(), false);
}

// The four envelope knobs are rotary, with their value boxes under the dials.
ModSourcePanel::EnvControls::EnvControls()
    : attack(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow),
      decay(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow),
      sustain(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow),
      release(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow)
{
}

ModSourcePanel::LfoControls::LfoControls()
    : rateKnob(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow)
{
}

// Takes the processor's panel view and builds the panel from it.
ModSourcePanel::ModSourcePanel(QuarvoAudioProcessor& processor)
    : ModSourcePanel(ProcessorViews::modSourcePanel(processor))
{
}

// Keeps the parameter tree and the raw waveform and sync values that updateVisibility reads on
// every tick.
ModSourcePanel::ModSourcePanel(const ModSourcePanelView& panelView)
    : parameters(panelView.parameters),
      lfoWaveforms(panelView.lfoWaveforms),
      lfoSyncs(panelView.lfoSyncs)
{
    // Tab i stands for source i: 0 and 1 the LFOs, 2 and 3 the envelopes, in the order sourceName
    // and Theme::modSourceColour use.
    static const char* const names[] = { "LFO1", "LFO2", "ENV1", "ENV2" };
    for (int i = 0; i < 4; ++i)
    {
        auto tab = std::make_unique<SourceTabButton>(names[i], i);
        tab->setClickingTogglesState(true);
        tab->setRadioGroupId(tabRadioGroup);
        tab->setColour(juce::TextButton::buttonOnColourId, Theme::modSourceColour(i));
        // The lambda captures its own index, so each tab selects its own source.
        tab->onClick = [this, i] { selectSource(i); };
        addAndMakeVisible(*tab);
        tabs[static_cast<size_t>(i)] = std::move(tab);
    }

    // Each LFO and envelope number n gets its own envelope curve, LFO preview and breakpoint
    // editor, all fed from the panel view's entry n.
    for (int n = 0; n < 2; ++n)
    {
        const auto i = static_cast<size_t>(n);
        envViews[i] = std::make_unique<EnvelopeCurveView>(panelView.envelopes[i], n);
        lfoPreviews[i] = std::make_unique<LfoShapePreview>(panelView.lfoShapes[i], n);
        breakpointEditors[i] = std::make_unique<BreakpointEditor>(panelView.breakpoints[i], n);
    }
    // All six views are made visible here; selectSource at the end of the constructor hides all
    // but the selected source's.
    for (auto* view :
         { static_cast<juce::Component*>(envViews[0].get()), static_cast<juce::Component*>(envViews[1].get()),
           static_cast<juce::Component*>(lfoPreviews[0].get()),
           static_cast<juce::Component*>(lfoPreviews[1].get()),
           static_cast<juce::Component*>(breakpointEditors[0].get()),
           static_cast<juce::Component*>(breakpointEditors[1].get()) })
        addAndMakeVisible(*view);

    // Both sets are made before either is set up, and setup adds their widgets as children of the
    // panel.
    for (int n = 0; n < 2; ++n)
        envControls[static_cast<size_t>(n)] = std::make_unique<EnvControls>();
    for (int n = 0; n < 2; ++n)
        setupEnvControls(*envControls[static_cast<size_t>(n)], n);

    for (int n = 0; n < 2; ++n)
        lfoControls[static_cast<size_t>(n)] = std::make_unique<LfoControls>();
    for (int n = 0; n < 2; ++n)
        setupLfoControls(*lfoControls[static_cast<size_t>(n)], n);

    lockButton.setColour(juce::ToggleButton::tickColourId, Theme::warn);
    addAndMakeVisible(lockButton);
    // The padlock writes "modLocked" through its attachment.
    lockButton.attach(parameters, ParamIDs::modLocked);

    // Sets the tab states and visibility for source 0 before the panel is first shown.
    selectSource(selectedSource);
    // The 66 ms tick only polls the waveform and sync values for updateVisibility.
    startTimer(66);
}

ModSourcePanel::~ModSourcePanel()
{
    // Stops the timer before the views and widgets it touches are destroyed.
    stopTimer();
}

void ModSourcePanel::setupEnvControls(EnvControls& c, int envIndex)
{
    // Envelope n uses the colour of source 2 + n, the same as its ENV tab.
    const juce::Colour colour = Theme::modSourceColour(2 + envIndex);
    const std::pair<juce::Slider*, juce::Label*> knobs[] = { { &c.attack, &c.attackLabel },
                                                             { &c.decay, &c.decayLabel },
                                                             { &c.sustain, &c.sustainLabel },
                                                             { &c.release, &c.releaseLabel } };
    const char* const captions[] = { "A", "D", "S", "R" };
    // Each knob and its caption are tinted, captioned and made children of the panel.
    for (size_t i = 0; i < 4; ++i)
    {
        auto& [knob, label] = knobs[i];
        tintKnob(*knob, colour);
        addAndMakeVisible(*knob);
        styleCaption(*label, captions[i]);
        label->setJustificationType(juce::Justification::centred);
        addAndMakeVisible(*label);
    }

    // Each knob is tied to its envelope's parameter, so turning it writes the parameter and a
    // change elsewhere moves the knob.
    auto& tree = parameters;
    c.attackLink = std::make_unique<SliderParameterLink>(
        tree, ParamIdBuilder::env(envIndex, EnvField::attack), c.attack);
    c.decayLink =
        std::make_unique<SliderParameterLink>(tree, ParamIdBuilder::env(envIndex, EnvField::decay), c.decay);
    c.sustainLink = std::make_unique<SliderParameterLink>(
        tree, ParamIdBuilder::env(envIndex, EnvField::sustain), c.sustain);
    c.releaseLink = std::make_unique<SliderParameterLink>(
        tree, ParamIdBuilder::env(envIndex, EnvField::release), c.release);
}

void ModSourcePanel::setupLfoControls(LfoControls& c, int lfoIndex)
{
    auto& tree = parameters;
    // Builds the parameter ID of the given field for this LFO.
    const auto id = [lfoIndex](const char* suffix) { return ParamIdBuilder::lfo(lfoIndex, suffix); };

    styleCaption(c.waveformLabel, "Waveform");
    addAndMakeVisible(c.waveformLabel);

    // Its item IDs follow addItems, which the combo box link relies on for the choice order.
    addItems(c.waveformBox, ChoiceLists::lfoWaveforms);
    addAndMakeVisible(c.waveformBox);
    c.waveformLink = std::make_unique<ComboBoxParameterLink>(tree, id(LfoField::waveform), c.waveformBox);

    c.syncToggle.setColour(juce::ToggleButton::tickColourId, Theme::accent);
    addAndMakeVisible(c.syncToggle);
    c.syncLink = std::make_unique<ButtonParameterLink>(tree, id(LfoField::sync), c.syncToggle);

    c.retrigToggle.setColour(juce::ToggleButton::tickColourId, Theme::accent);
    addAndMakeVisible(c.retrigToggle);
    c.retrigLink = std::make_unique<ButtonParameterLink>(tree, id(LfoField::retrigger), c.retrigToggle);

    // The triplet switch takes the LFO's own tab colour.
    c.tripletToggle.setColour(juce::ToggleButton::tickColourId, Theme::modSourceColour(lfoIndex));
    addAndMakeVisible(c.tripletToggle);
    c.tripletLink = std::make_unique<ButtonParameterLink>(tree, id(LfoField::triplet), c.tripletToggle);

    // Tinted like the envelope with the same number, which sets it apart from the LFO's triplet.
    tintKnob(c.rateKnob, Theme::modSourceColour(lfoIndex + 2));
    addAndMakeVisible(c.rateKnob);
    c.rateLink = std::make_unique<SliderParameterLink>(tree, id(LfoField::rateHz), c.rateKnob);

    addItems(c.syncRateBox, ChoiceLists::syncRates);
    addAndMakeVisible(c.syncRateBox);
    c.syncRateLink = std::make_unique<ComboBoxParameterLink>(tree, id(LfoField::syncRate), c.syncRateBox);

    styleCaption(c.rateLabel, "Rate");
    addAndMakeVisible(c.rateLabel);
}

// Clamps the index, so 7 selects source 3 and -1 selects source 0.
void ModSourcePanel::selectSource(int index)
{
    selectedSource = juce::jlimit(0, 3, index);
    // Sets the tab states without notification, so no tab's onClick calls selectSource again.
    for (size_t k = 0; k < tabs.size(); ++k)
        tabs[k]->setToggleState(static_cast<int>(k) == selectedSource, juce::dontSendNotification);
    updateVisibility();
}

// For s = 1, LFO2's widgets and view show and the rest hide; for s = 2, ENV1's knobs and curve
// show.
void ModSourcePanel::updateVisibility()
{
    const int s = selectedSource;
    for (int n = 0; n < 2; ++n)
    {
        const auto i = static_cast<size_t>(n);
        const bool envShown = s == 2 + n;
        envViews[i]->setVisible(envShown);
        auto& env = *envControls[i];
        for (auto* widget : std::initializer_list<juce::Component*> {
                 &env.attack, &env.decay, &env.sustain, &env.release, &env.attackLabel, &env.decayLabel,
                 &env.sustainLabel, &env.releaseLabel })
            widget->setVisible(envShown);

        const bool lfoShown = s == n;
        // The raw waveform value is cast to an int and compared with Lfo::customShape: if it
        // matches, the breakpoint editor takes the preview's place.
        const bool custom =
            static_cast<int>(ParameterAccess::plainValue(lfoWaveforms[i])) == Lfo::customShape;
        lfoPreviews[i]->setVisible(lfoShown && !custom);
        breakpointEditors[i]->setVisible(lfoShown && custom);
        // Hidden LFOs have all their widgets hidden, including both rate controls.
        setLfoControlsVisible(*lfoControls[i], n, lfoShown);
    }
}

void ModSourcePanel::setLfoControlsVisible(LfoControls& c, int lfoIndex, bool visible)
{
    for (auto* widget :
         std::initializer_list<juce::Component*> { &c.waveformBox, &c.waveformLabel, &c.syncToggle,
                                                   &c.retrigToggle, &c.tripletToggle, &c.rateLabel })
        widget->setVisible(visible);

    // The free rate in hertz, or the tempo-synced note length, under the one "Rate" caption.
    const bool synced = ParameterAccess::isOn(lfoSyncs[static_cast<size_t>(lfoIndex == 0 ? 0 : 1)]);
    c.rateKnob.setVisible(visible && !synced);
    c.syncRateBox.setVisible(visible && synced);
}

// Polling here lets a waveform or sync change reach the view within one tick, whichever way it was
// made.
void ModSourcePanel::timerCallback()
{
    updateVisibility();
}

void ModSourcePanel::paint(juce::Graphics& g)
{
    // The plate is drawn through the cached painting rather than painted again on each repaint.
    plate.draw(g, getLocalBounds(), false, [this](juce::Graphics& pg) {
        SkeuoPanel::paintPanel(pg, getLocalBounds().toFloat(), 6.0f, Theme::panelLight, 0.6f, 1.5f);
    });
}

void ModSourcePanel::resized()
{
    // Example: at a width of 400, r is 384 wide; the tab row keeps 328 after the padlock's 50 and
    // a 6-pixel gap, so each tab gets 82, reduced by 2 on each side.
    auto r = getLocalBounds().reduced(8);

    auto tabRow = r.removeFromTop(24);
    lockButton.setBounds(tabRow.removeFromRight(50));
    tabRow.removeFromRight(6);
    const int tabWidth = tabRow.getWidth() / 4;
    for (auto& tab : tabs)
        tab->setBounds(tabRow.removeFromLeft(tabWidth).reduced(2, 0));

    r.removeFromTop(6);
    // The curve views take 55% of the height under the tabs; after a 6-pixel gap, the controls
    // take the rest.
    editorArea = r.removeFromTop(static_cast<int>(static_cast<float>(r.getHeight()) * 0.55f));
    r.removeFromTop(6);
    controlsArea = r;

    // Every source's view gets the same rectangle; only the visible one shows there.
    for (auto& view : envViews)
        view->setBounds(editorArea);
    for (auto& view : lfoPreviews)
        view->setBounds(editorArea);
    for (auto& view : breakpointEditors)
        view->setBounds(editorArea);

    // Both envelopes' knobs sit in the same places, since only one set is visible at a time.
    for (auto& controls : envControls)
    {
        auto area = controlsArea;
        const int columnWidth = area.getWidth() / 4;
        const std::pair<juce::Slider*, juce::Label*> columns[] = {
            { &controls->attack, &controls->attackLabel },
            { &controls->decay, &controls->decayLabel },
            { &controls->sustain, &controls->sustainLabel },
            { &controls->release, &controls->releaseLabel }
        };
        for (auto& [knob, label] : columns)
        {
            auto column = area.removeFromLeft(columnWidth);
            label->setBounds(column.removeFromTop(12));
            knob->setBounds(column);
        }
    }

    for (auto& controls : lfoControls)
    {
        auto area = controlsArea;
        // The LFO columns run from the left in widths 140, 90 and 110, with 10-pixel gaps between
        // them.
        auto waveformColumn = area.removeFromLeft(140);
        controls->waveformLabel.setBounds(waveformColumn.removeFromTop(12));
        controls->waveformBox.setBounds(waveformColumn.removeFromTop(24));
        area.removeFromLeft(10);

        // Three switches of one height, 22 where the row has room for them and their gaps.
        auto switchColumn = area.removeFromLeft(90);
        // The 8 covers the two 4-pixel gaps: a column 60 high gives (60 - 8) / 3 = 17, and one 100
        // high gives 30, clamped to 22.
        const int switchHeight = juce::jlimit(0, 22, (switchColumn.getHeight() - 8) / 3);
        controls->syncToggle.setBounds(switchColumn.removeFromTop(switchHeight));
        switchColumn.removeFromTop(4);
        controls->retrigToggle.setBounds(switchColumn.removeFromTop(switchHeight));
        switchColumn.removeFromTop(4);
        controls->tripletToggle.setBounds(switchColumn.removeFromTop(switchHeight));
        area.removeFromLeft(10);

        // The box and the knob take turns under the one "Rate" caption, so the knob may use the
        // box's slot as well: below it there is no room for a dial over the knob's value box.
        auto rateColumn = area.removeFromLeft(110);
        controls->rateLabel.setBounds(rateColumn.removeFromTop(12));
        // The box keeps at most 24 pixels at the top of the column, which the knob also covers.
        controls->syncRateBox.setBounds(rateColumn.withHeight(juce::jmin(24, rateColumn.getHeight())));
        controls->rateKnob.setBounds(rateColumn);
    }
}
