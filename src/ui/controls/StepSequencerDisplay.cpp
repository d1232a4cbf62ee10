// What the step grid shows and where: resized() places the children, paint() and
// paintOverChildren() draw the plate, the play band, the overview strip and the page's play dot,
// and the timer keeps the note names and the play position current, repainting only what moved.
// Building the grid and switching pages are in StepSequencerComponent.cpp.

#include "ui/controls/StepColumn.h"
#include "ui/controls/StepPlayPosition.h"
#include "ui/controls/StepSequencerComponent.h"
#include "ui/style/SeqTheme.h"
#include "ui/style/SkeuoPanel.h"

void StepSequencerComponent::resized()
{
    layout = StepGridLayout::compute(getWidth(), getHeight());
    plate.invalidate();

    const auto& t = layout.transport;
    runButton.setBounds(t.runButton);
    syncButton.setBounds(t.syncButton);
    for (size_t k = 0; k < pageButtons.size(); ++k)
        pageButtons[k].setBounds(t.pageButtons[k]);
    rateLabel.setBounds(t.rateLabel);
    rateBox.setBounds(t.rateBox);
    swingLabel.setBounds(t.swingLabel);
    swingSlider.setBounds(t.swingSlider);
    lengthLabel.setBounds(t.lengthLabel);
    lengthSlider.setBounds(t.lengthSlider);
    bpmLabel.setBounds(t.bpmLabel);
    bpmSlider.setBounds(t.bpmSlider);
    lockButton.setBounds(t.lockButton);
    flatsButton.setBounds(t.flatsButton);

    // Every page's columns share the same 16 positions, shown or not.
    for (size_t c = 0; c < columns.size(); ++c)
        columns[c]->setBounds(layout.positions[c % StepGridLayout::stepsPerPage]);
}

void StepSequencerComponent::paint(juce::Graphics& g)
{
    plate.draw(g, getLocalBounds(), true, [this](juce::Graphics& pg) {
        pg.fillAll(SeqTheme::background);
        SkeuoPanel::paintPanel(pg, getLocalBounds().reduced(8).toFloat(), 6.0f, Theme::panelLight, 0.6f,
                               1.5f);
    });

    if (highlightedStep >= 0 && highlightedStep < StepGridLayout::stepsPerPage)
    {
        g.setColour(SeqTheme::highlight.withAlpha(static_cast<juce::uint8>(0x40)));
        g.fillRoundedRectangle(
            StepGridLayout::playBand(layout.positions[static_cast<size_t>(highlightedStep)]).toFloat(), 4.0f);
    }

    StepOverviewStrip::paint(g, layout.overviewStrip, readStrip(readPlayedStep()));
}

void StepSequencerComponent::paintOverChildren(juce::Graphics& g)
{
    const int page = StepPlayPosition::playedPage(readPlayedStep());
    if (page < 0)
        return;
    g.setColour(Theme::playIndicator);
    g.fillEllipse(StepGridLayout::playDot(pageButtons[static_cast<size_t>(page)].getBounds()));
}

void StepSequencerComponent::timerCallback()
{
    refreshNoteLabels();

    const int played = readPlayedStep();
    const StepGridRepaint::Shown before { highlightedStep, shownPlayedPage, shownStrip };
    const StepGridRepaint::Shown now { StepPlayPosition::positionOnPage(played, currentPage),
                                       StepPlayPosition::playedPage(played), readStrip(played) };
    highlightedStep = now.highlightedStep;
    shownPlayedPage = now.playedPage;
    shownStrip = now.strip;

    for (const auto& area : StepGridRepaint::changedAreas(layout, before, now))
        repaint(area);
}

int StepSequencerComponent::readPlayedStep() const
{
    return StepPlayPosition::playedStep(view.running.load(std::memory_order_relaxed),
                                        view.currentStep.load(std::memory_order_relaxed));
}

StepOverviewStrip::State StepSequencerComponent::readStrip(int playedStep) const
{
    return StepOverviewStrip::read(view.values, playedStep, currentPage);
}
