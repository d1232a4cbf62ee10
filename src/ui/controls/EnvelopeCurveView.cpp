/*
 * Draws one envelope as an ADSR schematic with fixed proportions and turns handle drags into
 * normalised parameter writes. CurveGeometry places the corners from the view size and the current
 * sustain level. The same geometry serves the hit tests, the drag mapping, the painting and the
 * live dot, so all four agree. A press picks a handle, mouseDrag writes to it and mouseUp clears
 * it. The timer and paint both read a Picture and pass it to LivePicture together with the dot's
 * centre.
 */
#include "ui/controls/EnvelopeCurveView.h"

#include "core/ParamIDs.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

#include <optional>

namespace
{
// In pixels. A press takes a handle only when strictly nearer than this.
constexpr float hitRadius = 12.0f;

// The schematic curve's corners in a view of the given size, for a sustain level 0..1.
struct CurveGeometry
{
    // The inner area is the size less 6 pixels on each side, never negative. The corners sit at
    // 22%, 44% and 72% of its width, so width 212 gives attack at x 50, decay end at 94 and
    // release start at 150. Sustain 1 puts the level line at the top and 0 at the bottom.
    CurveGeometry(int width, int height, float sustain)
        : innerWidth(juce::jmax(static_cast<float>(width) - 12.0f, 0.0f)),
          innerHeight(juce::jmax(static_cast<float>(height) - 12.0f, 0.0f)),
          right(6.0f + innerWidth),
          bottom(6.0f + innerHeight),
          attackX(6.0f + 0.22f * innerWidth),
          decayEndX(6.0f + 0.44f * innerWidth),
          releaseStartX(6.0f + 0.72f * innerWidth),
          sustainY(bottom - sustain * innerHeight)
    {
    }

    // The attack peak is always at the top of the inner area.
    juce::Point<float> attackHandle() const { return { attackX, top }; }
    juce::Point<float> decaySustainHandle() const { return { decayEndX, sustainY }; }
    // The release handle is always the bottom-right corner.
    juce::Point<float> releaseHandle() const { return { right, bottom }; }

    static constexpr float left = 6.0f;
    static constexpr float top = 6.0f;
    float innerWidth, innerHeight, right, bottom, attackX, decayEndX, releaseStartX, sustainY;
};

// offset / span, or nothing when the span is empty: a view too small to measure writes nothing.
std::optional<float> proportion(float offset, float span)
{
    // The negated test also rejects a NaN span.
    if (!(span > 0.0f))
        return std::nullopt;
    return offset / span;
}
} // namespace

EnvelopeCurveView::EnvelopeCurveView(QuarvoAudioProcessor& processor, int env)
    : EnvelopeCurveView(ProcessorViews::envelope(processor, env), env)
{
}

EnvelopeCurveView::EnvelopeCurveView(const EnvelopeView& envelopeView, int env)
    : view(envelopeView),
      envIndex(env),
      attackParameter(view.parameters, paramID(EnvField::attack)),
      decayParameter(view.parameters, paramID(EnvField::decay)),
      sustainParameter(view.parameters, paramID(EnvField::sustain)),
      releaseParameter(view.parameters, paramID(EnvField::release))
{
    // A 33 ms timer drives the live dot and change checks; the destructor stops it first.
    startTimer(33);
}

EnvelopeCurveView::~EnvelopeCurveView()
{
    stopTimer();
}

juce::String EnvelopeCurveView::paramID(const char* field) const
{
    return ParamIdBuilder::env(envIndex, field);
}

float EnvelopeCurveView::sustainLevel() const
{
    // Clamping keeps an out-of-range raw value on the plot.
    return juce::jlimit(0.0f, 1.0f, ParameterAccess::plainValue(view.sustain));
}

void EnvelopeCurveView::mouseDown(const juce::MouseEvent& e)
{
    const CurveGeometry geometry(getWidth(), getHeight(), sustainLevel());
    const auto p = e.position;

    // Handles are tried in attack, decay-sustain, release order, so the first one within reach
    // wins even over a nearer later one.
    if (p.getDistanceFrom(geometry.attackHandle()) < hitRadius)
        dragHandle = attackHandle;
    else if (p.getDistanceFrom(geometry.decaySustainHandle()) < hitRadius)
        dragHandle = decaySustainHandle;
    else if (p.getDistanceFrom(geometry.releaseHandle()) < hitRadius)
        dragHandle = releaseHandle;
    else
        dragHandle = noHandle;
}

void EnvelopeCurveView::mouseDrag(const juce::MouseEvent& e)
{
    if (dragHandle == noHandle)
        return;

    // Uses the sustain as it stands now, so while the level moves, the decay corner follows the
    // cursor.
    const CurveGeometry geometry(getWidth(), getHeight(), sustainLevel());
    const auto p = e.position;
    // Writes only when a proportion exists, so a collapsed view writes nothing.
    const auto write = [](const ParameterAccess::WritableParameter& parameter,
                          std::optional<float> normalised) {
        if (normalised)
            parameter.setNormalised(*normalised);
    };

    switch (dragHandle)
    {
        case attackHandle:
            // Attack is x across the fixed span from left to attackX. With innerWidth 200, a
            // cursor at x 28 gives (28 - 6) / 44 = 0.5.
            write(attackParameter,
                  proportion(p.x - CurveGeometry::left, geometry.attackX - CurveGeometry::left));
            break;
        case decaySustainHandle:
            // One drag sets two parameters: the horizontal offset from attackX to decayEndX is
            // decay, and the height from the top, inverted, is sustain.
            write(decayParameter, proportion(p.x - geometry.attackX, geometry.decayEndX - geometry.attackX));
            if (const auto fromTop = proportion(p.y - CurveGeometry::top, geometry.innerHeight))
                write(sustainParameter, 1.0f - *fromTop);
            break;
        case releaseHandle:
            // Release is x across the span from releaseStartX to the right edge.
            write(releaseParameter,
                  proportion(p.x - geometry.releaseStartX, geometry.right - geometry.releaseStartX));
            break;
        default:
            break;
    }
}

void EnvelopeCurveView::mouseUp(const juce::MouseEvent&)
{
    dragHandle = noHandle;
}

EnvelopeCurveView::Picture EnvelopeCurveView::readPicture() const
{
    // Captures everything the full repaint depends on, apart from the dot.
    return { sustainLevel(), ParameterAccess::isOn(view.loop), dragHandle };
}

void EnvelopeCurveView::timerCallback()
{
    picture.tick(
        *this, [this] { return readPicture(); },
        [this](const Picture& now) { return dotCentre(now.sustain); });
}

void EnvelopeCurveView::paint(juce::Graphics& g)
{
    // paint reads the Picture afresh rather than reusing the last tick's.
    const Picture now = readPicture();
    picture.paint(
        g, *this, now, [this](juce::Graphics& pg, const Picture& shown) { paintPicture(pg, shown); },
        dotCentre(now.sustain));
}

void EnvelopeCurveView::paintPicture(juce::Graphics& g, const Picture& shown) const
{
    const auto bounds = getLocalBounds();
    SkeuoPanel::paintRecessedWell(g, bounds.toFloat(), 4.0f);

    g.setColour(Theme::textDim);
    g.setFont(juce::Font(9.0f));
    g.drawText("Drag points to adjust - vertical = level, horizontal = time",
               bounds.reduced(4).removeFromBottom(11), juce::Justification::centredRight, true);

    const CurveGeometry geometry(getWidth(), getHeight(), shown.sustain);

    juce::Path curve;
    // The stroke runs from bottom-left up to the peak, down to the sustain level, along to the
    // release start and down to bottom-right.
    curve.startNewSubPath(CurveGeometry::left, geometry.bottom);
    curve.lineTo(geometry.attackHandle());
    curve.lineTo(geometry.decaySustainHandle());
    curve.lineTo(geometry.releaseStartX, geometry.sustainY);
    curve.lineTo(geometry.releaseHandle());

    // The fill copies the stroke and closes it along the bottom.
    juce::Path fill(curve);
    fill.lineTo(geometry.right, geometry.bottom);
    fill.lineTo(CurveGeometry::left, geometry.bottom);
    fill.closeSubPath();

    // The envelope index is offset by 2 in the modulation-source palette.
    const juce::Colour colour = Theme::modSourceColour(envIndex + 2);
    g.setColour(colour.withAlpha(static_cast<juce::uint8>(0x38)));
    g.fillPath(fill);
    g.setColour(colour);
    g.strokePath(curve,
                 juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const std::pair<Handle, juce::Point<float>> handles[] = { { attackHandle, geometry.attackHandle() },
                                                              { decaySustainHandle,
                                                                geometry.decaySustainHandle() },
                                                              { releaseHandle, geometry.releaseHandle() } };
    for (const auto& [handle, centre] : handles)
    {
        // The dragged handle is drawn in the text colour.
        g.setColour(handle == shown.dragHandle ? Theme::text : colour);
        g.fillEllipse(juce::Rectangle<float>(10.0f, 10.0f).withCentre(centre));
    }

    if (shown.looping)
    {
        g.setColour(Theme::textDim);
        g.setFont(juce::Font(10.0f, juce::Font::bold));
        g.drawText("LOOPING", bounds.reduced(6).removeFromTop(12), juce::Justification::topRight, true);
    }
}

std::optional<juce::Point<float>> EnvelopeCurveView::dotCentre(float sustain) const
{
    // Stage 0 hides the dot. Stages 1, 2 and 3, and any other value, place it by the formulas
    // below.
    const int stage = view.stage.load();
    if (stage == 0)
        return std::nullopt;

    const CurveGeometry geometry(getWidth(), getHeight(), sustain);
    const float level = view.level.load();
    float x = 0.0f;
    switch (stage)
    {
        case 1:
            // The level moves the dot along the attack span, so 0.5 is halfway between left and
            // attackX.
            x = CurveGeometry::left + (geometry.attackX - CurveGeometry::left) * level;
            break;
        case 2:
            // Measures how far the level has fallen from 1 toward sustain. With sustain 0.5 and
            // level 0.75, 1 - 0.25/0.5 = 0.5, halfway along decay. The 0.001 floor avoids dividing
            // by zero when sustain is 1.
            x = geometry.attackX
                + (1.0f - (level - sustain) / juce::jmax(0.001f, 1.0f - sustain))
                      * (geometry.decayEndX - geometry.attackX);
            break;
        case 3:
            // Stage 3 puts the dot midway along the flat part between decayEndX and releaseStartX.
            x = (geometry.releaseStartX + geometry.decayEndX) / 2.0f;
            break;
        default:
            // Otherwise the dot moves right as the level falls from sustain toward 0. With sustain
            // 0.5 and level 0.25, it sits halfway from releaseStartX to the right edge.
            x = geometry.releaseStartX
                + (1.0f - level / juce::jmax(0.001f, sustain)) * (geometry.right - geometry.releaseStartX);
            break;
    }
    // Along the curve's width; the height is the level itself.
    return juce::Point<float>(juce::jlimit(CurveGeometry::left, geometry.right, x),
                              geometry.bottom - level * geometry.innerHeight);
}
