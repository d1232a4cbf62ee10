// Renders the sound controls to PNG files for a person to look at (see RenderToPng.h for where
// they go): a knob with routings, an oscillator plate on and off, both filter tabs and the
// limiter meter, each at the size the window gives it.

#include "RenderToPng.h"
#include "WidgetFixture.h"

#include "core/ParamIDs.h"
#include "support/ProcessorHelpers.h"
#include "support/RenderFixture.h"
#include "ui/controls/FilterPanel.h"
#include "ui/controls/LimiterMeterComponent.h"
#include "ui/controls/ModulatableKnob.h"
#include "ui/controls/OscPanel.h"

#include <gtest/gtest.h>

namespace
{
// Uses EXPECT rather than ASSERT, so one failed write still lets the rest of a test render. The
// full path is printed on failure so the missing file can be found.
void expectWritten(const juce::File& file)
{
    EXPECT_TRUE(file.existsAsFile()) << file.getFullPathName();
}
} // namespace

TEST(SoundControlRenders, KnobWithRoutingsAndHoverRing)
{
    // Each test builds its own fixture and host, so routings, source values and parameters never
    // carry from one render into another.
    RenderFixture fixture;
    auto& p = fixture.proc();
    WidgetHost host;
    // The three knobs sit side by side at x = 8, 119 and 230, each 103 by 84. Routings are written
    // below only for the second and third.
    auto& plain = host.hold(std::make_unique<ModulatableKnob>(p, ParamIDs::tune, "Tune", juce::Colour()),
                            { 8, 8, 103, 84 });
    auto& routed =
        host.hold(std::make_unique<ModulatableKnob>(p, ParamIDs::filterACutoff, "Cutoff", juce::Colour()),
                  { 119, 8, 103, 84 });
    auto& hovered = host.hold(std::make_unique<ModulatableKnob>(p, ParamIDs::accent, "Accent", Theme::warn),
                              { 230, 8, 103, 84 });
    // plain and routed are bound only to give each knob a name; the host holds and draws all
    // three.
    juce::ignoreUnused(plain);
    // Four routings target the cutoff knob, with amounts of both signs, and one targets the accent
    // knob, so the render shows several routings at once.
    testing_support::setRoutings(p, { { 0, "filterACutoff", 0.3f },
                                      { 2, "filterACutoff", -0.6f },
                                      { 1, "filterACutoff", 1.0f },
                                      { 3, "filterACutoff", 0.6f },
                                      { 1, "accent", 0.3f } });
    // Source values span -1 to 1, one for each of the four sources routed above.
    p.uiModSourceValue[0] = 1.0f;
    p.uiModSourceValue[1] = -0.5f;
    p.uiModSourceValue[2] = 0.5f;
    p.uiModSourceValue[3] = -1.0f;
    // A drag with a "MOD:1" description and no source component enters the accent knob, which is
    // the hover the test name refers to.
    hovered.itemDragEnter({ juce::var("MOD:1"), nullptr, {} });
    juce::ignoreUnused(routed);

    // Rendered at scale 2, which the "@2x" suffix of the name marks.
    expectWritten(RenderToPng::writeComponent(host, "knobs@2x", 2.0f));
}

TEST(SoundControlRenders, OscillatorPlateOnAndOff)
{
    RenderFixture fixture;
    WidgetHost host;
    auto& on = host.hold(std::make_unique<OscPanel>(fixture.proc(), ParamIDs::osc1Enabled, "OSC 1"),
                         { 8, 8, 421, 204 });
    auto& off = host.hold(std::make_unique<OscPanel>(fixture.proc(), ParamIDs::osc2Enabled, "OSC 2"),
                          { 441, 8, 421, 204 });
    // The first plate is switched on and the second off, which is the contrast this render is for.
    fixture.setParam(ParamIDs::osc1Enabled, 1.0f);
    fixture.setParam(ParamIDs::osc2Enabled, 0.0f);
    for (auto* panel : { &on, &off })
    {
        // Both plates get the same filler area and a fixed level of 0.8, so the enabled parameter
        // is the only difference between them.
        panel->fillerPlateArea = { 153, 143, 261, 46 };
        panel->levelSource = [] { return 0.8f; };
        for (int tick = 0; tick < 6; ++tick)
            panel->tick();
    }
    // 870 by 220 comes from the second panel's right edge, 441 + 421 = 862, and its bottom, 8 +
    // 204 = 212, each plus an 8-pixel margin.
    host.setSize(870, 220);
    expectWritten(RenderToPng::writeComponent(host, "osc-plates"));
}

TEST(SoundControlRenders, FilterPanelBothTabs)
{
    RenderFixture fixture;
    // The three sources get three different route values, written before the panel is built.
    fixture.setParam(ParamIDs::osc1Route, 1.0f);
    fixture.setParam(ParamIDs::osc2Route, 0.0f);
    fixture.setParam(ParamIDs::subRoute, 2.0f);
    WidgetHost host;
    auto& panel = host.hold(std::make_unique<FilterPanel>(fixture.proc()), { 8, 8, 747, 180 });
    testing_support::setRoutings(fixture.proc(),
                                 { { 0, "filterACutoff", 0.3f }, { 3, "filterBDrive", -0.6f } });
    // Called after both the route parameters and the routings are written, and before the first
    // render.
    panel.refreshRouteButtons();

    expectWritten(RenderToPng::writeComponent(host, "filter-panel-a@2x", 2.0f));
    // The same host is rendered twice, once per tab, with selectFilter(1) switching tabs in
    // between.
    panel.selectFilter(1);
    expectWritten(RenderToPng::writeComponent(host, "filter-panel-b@2x", 2.0f));
}

TEST(SoundControlRenders, LimiterMeterWithLevels)
{
    RenderFixture fixture;
    WidgetHost host;
    auto& meter = host.hold(std::make_unique<LimiterMeterComponent>(fixture.proc()), { 8, 8, 210, 208 });
    auto& p = fixture.proc();
    // The three levels are written straight into the processor's ui fields, and tick() runs once
    // after them and before the render.
    p.uiInputLevelDb = 1.5f;
    p.uiOutputLevelDb = -3.2f;
    p.uiGainReductionDb = 4.7f;
    meter.tick();
    expectWritten(RenderToPng::writeComponent(host, "limiter-meter@2x", 2.0f));
}
