// The kept pictures (knobs, plates, the window's background, the curve views' still layers) look
// as painting directly would, at every total scale a window is shown at (the zoom times the
// host's or desktop's scale), wherever they land between pixels: a picture resampled to its
// place blurs every edge. Direct painting is a knob without its picture cache, a painter called
// straight, and the whole window painted through a context whose transform the pictures cannot
// read (see DirectPaintingContext), where each view paints itself.

#include "EditorFixture.h"
#include "RenderToPng.h"
#include "ScreenReplica.h"
#include "WidgetFixture.h"

#include "core/ParamIDs.h"
#include "support/DirectPaintingContext.h"
#include "support/ProcessorHelpers.h"
#include "support/RenderFixture.h"
#include "ui/controls/ModulatableKnob.h"
#include "ui/style/CachedPainting.h"
#include "ui/style/SkeuomorphicLookAndFeel.h"
#include "ui/style/Theme.h"
#include "ui/style/WholePictureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using EditorFixture::OpenWindow;

namespace
{
// `component` painted whole at `scale` device pixels per unit, through the kept pictures or
// directly.
juce::Image paintAt(juce::Component& component, float scale, bool direct,
                    const juce::AffineTransform& extra = {})
{
    const auto size = [scale](int units) {
        return std::max(1, static_cast<int>(std::ceil(static_cast<float>(units) * scale)));
    };
    juce::Image image(juce::Image::RGB, size(component.getWidth()), size(component.getHeight()), true,
                      juce::SoftwareImageType());
    const auto paint = [&](juce::Graphics& g) {
        g.addTransform(extra.scaled(scale));
        component.paintEntireComponent(g, true);
    };
    if (direct)
    {
        DirectPaintingContext context(image);
        juce::Graphics g(context);
        paint(g);
    }
    else
    {
        juce::Graphics g(image);
        paint(g);
    }
    return image;
}

// Compositing a picture and then copying it rounds a channel a level or two apart from blending
// each stroke where it lands. A curve flattened from coordinates that differ in their last bits
// (a picture's are small, the window's large) may cover a pixel here and there a little more or
// less: a few such pixels in ten thousand. A resampled picture differs by tens of levels along
// every edge.
constexpr int roundingLevels = 3;
constexpr double strayPixelShare = 1.0e-4;
constexpr int strayPixelLevels = 24;

// How many pixels differ by more than `tolerance` levels in a channel, and the largest difference.
struct Differences
{
    int pixels = 0;
    int largest = 0;
    juce::String firstPlaces;
};

Differences differencesBetween(const juce::Image& a, const juce::Image& b, int tolerance)
{
    Differences found;
    ScreenReplica::forEachDifference(a, b, tolerance, [&found](int x, int y, int distance) {
        if (++found.pixels <= 8)
            found.firstPlaces << " (" << x << ", " << y << "): " << distance;
        found.largest = std::max(found.largest, distance);
    });
    return found;
}

void expectSamePicture(const juce::Image& throughPictures, const juce::Image& direct,
                       const juce::String& name)
{
    ASSERT_EQ(throughPictures.getBounds(), direct.getBounds());
    const auto differing = ScreenReplica::differingArea(throughPictures, direct, roundingLevels);
    const auto differences = differencesBetween(throughPictures, direct, roundingLevels);
    const auto allowedStrays =
        static_cast<int>(strayPixelShare * throughPictures.getWidth() * throughPictures.getHeight());
    const bool same = differences.pixels <= allowedStrays && differences.largest <= strayPixelLevels;
    if (!same)
    {
        RenderToPng::writeImage(throughPictures, name + "-pictures");
        RenderToPng::writeImage(direct, name + "-direct");
        RenderToPng::writeImage(ScreenReplica::markedDifferences(throughPictures, direct, roundingLevels),
                                name + "-diff");
    }
    EXPECT_TRUE(same) << name << ": the kept pictures differ from direct painting in " << differing.toString()
                      << ", " << differences.pixels << " pixels by up to " << differences.largest
                      << " levels, at" << differences.firstPlaces;
}

void routeSomeSources(QuarvoAudioProcessor& p)
{
    testing_support::setRoutings(p, { { 0, ParamIDs::filterACutoff, 0.6f },
                                      { 2, ParamIDs::filterACutoff, -0.3f },
                                      { 1, ParamIDs::volume, 1.0f } });
    p.uiModSourceValue[0] = 0.7f;
    p.uiModSourceValue[1] = -0.4f;
    p.uiModSourceValue[2] = 0.2f;
}

// A window's zoom and the scale the host (or desktop) shows it at; only their product counts.
struct Framing
{
    int zoomPercent;
    float hostScale;

    float total() const { return static_cast<float>(zoomPercent) / 100.0f * hostScale; }
    juce::String name() const
    {
        return juce::String(zoomPercent) + "PercentAtX"
               + juce::String(hostScale, 2).replaceCharacter('.', '_');
    }
};

void PrintTo(const Framing& f, std::ostream* os)
{
    *os << f.zoomPercent << " % at host scale " << f.hostScale;
}

// Total scales 0.75, 1, 1.125, 1.5 (twice), 2 and 2.25.
const Framing framings[] { { 75, 1.0f },  { 100, 1.0f }, { 75, 1.5f }, { 100, 1.5f },
                           { 150, 1.0f }, { 100, 2.0f }, { 150, 1.5f } };

class WholeWindow : public ::testing::TestWithParam<Framing>
{
};

TEST_P(WholeWindow, PaintsThroughItsPicturesAsItPaintsDirectly)
{
    const auto framing = GetParam();
    EditorFixture::rememberZoom(framing.zoomPercent);
    QuarvoAudioProcessor processor;
    routeSomeSources(processor);
    OpenWindow open(processor);
    MessageLoop::settle();

    const auto throughPictures = paintAt(*open.window, framing.hostScale, false);
    // Again, now from the pictures kept by the first paint.
    const auto fromKeptPictures = paintAt(*open.window, framing.hostScale, false);
    const auto direct = paintAt(*open.window, framing.hostScale, true);

    const auto name = "pixel-aligned-window-" + framing.name();
    expectSamePicture(throughPictures, direct, name);
    expectSamePicture(fromKeptPictures, direct, name + "-kept");
    // For a person to look at: the first-run zoom and 100 % on a 150 % desktop.
    if ((framing.zoomPercent == 75 && framing.hostScale == 1.0f)
        || (framing.zoomPercent == 100 && framing.hostScale == 1.5f))
    {
        RenderToPng::writeImage(throughPictures, name);
        // The filter's knobs in the screen's own pixels, where softness shows.
        auto& panel = open.probe().filterPanel();
        const auto knobs =
            (open.window->getLocalArea(&panel, panel.getLocalBounds()).toFloat() * framing.hostScale)
                .getSmallestIntegerContainer()
                .getIntersection(throughPictures.getBounds());
        RenderToPng::writeImage(throughPictures.getClippedImage(knobs), name + "-filter-knobs");
    }
}

INSTANTIATE_TEST_SUITE_P(Framings, WholeWindow, ::testing::ValuesIn(framings),
                         [](const auto& param) { return param.param.name().toStdString(); });

class KnobPicture : public ::testing::TestWithParam<float>
{
protected:
    void SetUp() override
    {
        routeSomeSources(fixture.proc());
        // An odd place and size: at most scales every edge lies between pixels.
        knob = &host.hold(std::make_unique<ModulatableKnob>(fixture.proc(), ParamIDs::filterACutoff, "Cutoff",
                                                            juce::Colour()),
                          { 7, 5, 103, 85 });
    }

    RenderFixture fixture;
    WidgetHost host;
    ModulatableKnob* knob = nullptr;
};

TEST_P(KnobPicture, LooksAsTheKnobPaintedWithoutIt)
{
    const float scale = GetParam();
    const auto throughPicture = paintAt(host, scale, false);
    knob->setCachedComponentImage(nullptr);
    const auto withoutPicture = paintAt(host, scale, false);
    WholePictureCache::attachTo(*knob);
    expectSamePicture(throughPicture, withoutPicture, "pixel-aligned-knob-x" + juce::String(scale, 3));
}

// A turned context allows no whole-pixel copy: the knob then paints itself, exactly.
TEST_P(KnobPicture, PaintsItselfWhereTheContextIsTurned)
{
    const float scale = GetParam();
    const auto turned = juce::AffineTransform::rotation(0.05f);
    const auto throughPictures = paintAt(host, scale, false, turned);
    const auto direct = paintAt(host, scale, true, turned);
    EXPECT_TRUE(ScreenReplica::differingArea(throughPictures, direct).isEmpty());
}

// The dial keeps its still layers as pictures (KnobSlider), between which the value's arc and the
// pointer are drawn: it looks as the look-and-feel draws the whole dial in one go.
TEST_P(KnobPicture, DialLooksAsTheLookAndFeelDrawsIt)
{
    const float scale = GetParam();
    auto& slider = knob->getSlider();
    auto& style = slider.getLookAndFeel();
    ASSERT_NE(dynamic_cast<SkeuomorphicLookAndFeel*>(&style), nullptr);
    slider.setValue(slider.proportionOfLengthToValue(0.37), juce::dontSendNotification);
    const auto paint = [&](bool layered) {
        juce::Image image(juce::Image::RGB, 260, 240, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        g.fillAll(Theme::panel);
        g.addTransform(juce::AffineTransform::scale(scale).translated(0.37f, 0.71f));
        if (layered)
        {
            slider.paint(g);
            return image;
        }
        const auto box = style.getSliderLayout(slider).sliderBounds;
        const auto rotary = slider.getRotaryParameters();
        style.drawRotarySlider(g, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                               static_cast<float>(slider.valueToProportionOfLength(slider.getValue())),
                               rotary.startAngleRadians, rotary.endAngleRadians, slider);
        return image;
    };
    const auto whole = paint(false);
    const auto name = "knob-dial-x" + juce::String(scale, 3);
    expectSamePicture(paint(true), whole, name);
    expectSamePicture(paint(true), whole, name + "-kept");
}

// A plate-like painting (gradient, rounded border, text) in an area at an odd place, drawn through
// a CachedPainting into a context whose origin lies between pixels as well.
TEST_P(KnobPicture, CachedPaintingLooksAsItsPainterPaintingDirectly)
{
    const float scale = GetParam();
    const juce::Rectangle<int> area(5, 7, 61, 43);
    const auto painter = [area](juce::Graphics& g) {
        const auto box = area.toFloat().reduced(1.5f);
        g.setGradientFill(juce::ColourGradient(Theme::accent, box.getTopLeft(), Theme::background,
                                               box.getBottomRight(), false));
        g.fillRoundedRectangle(box, 6.0f);
        g.setColour(Theme::text);
        g.drawRoundedRectangle(box, 6.0f, 1.3f);
        g.drawText("Plate", box, juce::Justification::centred);
    };
    const auto paint = [&](CachedPainting* cached) {
        juce::Image image(juce::Image::RGB, 160, 130, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        g.fillAll(juce::Colours::darkslategrey);
        g.addTransform(juce::AffineTransform::scale(scale).translated(0.37f, 0.71f));
        if (cached != nullptr)
        {
            cached->draw(g, area, false, painter);
        }
        else
        {
            g.reduceClipRegion(area);
            painter(g);
        }
        return image;
    };
    CachedPainting cached;
    const auto direct = paint(nullptr);
    const auto name = "pixel-aligned-painting-x" + juce::String(scale, 3);
    expectSamePicture(paint(&cached), direct, name);
    expectSamePicture(paint(&cached), direct, name + "-kept");
}

INSTANTIATE_TEST_SUITE_P(TotalScales, KnobPicture, ::testing::Values(0.75f, 1.0f, 1.125f, 1.5f, 2.0f, 2.25f),
                         [](const auto& param) {
                             return "x"
                                    + juce::String(param.param, 3).replaceCharacter('.', '_').toStdString();
                         });
} // namespace
