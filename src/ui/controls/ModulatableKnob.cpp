/*
 * Draws a parameter's rotary knob with a ring of arcs, one for each modulation routing to it, each
 * with a dot that moves with its source's present value. Sources reach it by drag and drop or are
 * edited in a right-click menu, and both write the routing list in the knob's view.
 * refreshRoutings copies the routings only when the list's revision changes; the 33 ms timer
 * repaints when that revision or a routed source's value changes from what the last repaint was
 * asked to show. The whole knob is cached as a picture between those changes.
 */
#include "ui/controls/ModulatableKnob.h"

#include "ui/controls/ModSourceDrag.h"
#include "ui/controls/ShownInWindow.h"
#include "ui/style/Theme.h"
#include "ui/style/WholePictureCache.h"

#include <cmath>

namespace
{
// Menu names of the four sources; other indices are clamped into range.
const char* sourceName(int source)
{
    static constexpr const char* names[] { "LFO 1", "LFO 2", "Env 1", "Env 2" };
    // Out-of-range indices take the nearest name: 5 gives "Env 2".
    return names[juce::jlimit(0, 3, source)];
}

juce::String depthItemText(float depth)
{
    // One decimal with a sign for positive values: 0.5 gives "+0.5", -0.5 gives "-0.5", and 0
    // gives "0.0".
    return depth > 0.0f ? "+" + juce::String(depth, 1) : juce::String(depth, 1);
}
} // namespace

ModulatableKnob::ModulatableKnob(QuarvoAudioProcessor& processor, const juce::String& id,
                                 const juce::String& labelText, juce::Colour colour)
    : ModulatableKnob(ProcessorViews::knob(processor), id, labelText, colour)
{
}

// Links the slider to its parameter, sets up the label and the right-click routing menu, and
// starts the timer.
ModulatableKnob::ModulatableKnob(const KnobView& knobView, const juce::String& id,
                                 const juce::String& labelText, juce::Colour colour)
    : view(knobView),
      paramId(id)
{
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, slider.getTextBoxWidth(),
                           slider.getTextBoxHeight());

    // A colour whose ARGB value is 0, as a default-constructed juce::Colour has, falls back to the
    // theme accent.
    const auto tint = colour.getARGB() == 0 ? Theme::accent : colour;
    slider.setColour(juce::Slider::rotarySliderFillColourId, tint);
    slider.setColour(juce::Slider::thumbColourId, tint);

    addAndMakeVisible(slider);
    // A right click on the slider must reach mouseDown too, for the routing menu.
    slider.addMouseListener(this, false);

    label.setText(labelText, juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, Theme::text);
    addAndMakeVisible(label);

    // The ID must name a parameter in the view's tree; the link dereferences it.
    auto* parameter = view.parameters.getParameter(paramId);
    jassert(parameter != nullptr);
    parameterLink = std::make_unique<SliderParameterLink>(*parameter, slider);

    // A knob changes only when turned, edited or routed: between those, a repaint of the
    // window around it copies a picture instead of drawing the dial again.
    WholePictureCache::attachTo(*this);
    // Loads the routings before the first paint and timer tick.
    refreshRoutings();
    startTimer(33);
}

// Stops the timer and detaches from the slider before the link that drives it is dropped; the
// slider still exists while this body runs.
ModulatableKnob::~ModulatableKnob()
{
    stopTimer();
    slider.removeMouseListener(this);
    parameterLink.reset();
}

void ModulatableKnob::setTooltip(const juce::String& newTooltip)
{
    SettableTooltipClient::setTooltip(newTooltip);
    label.setTooltip(newTooltip);
    // The slider hands its tip to a text box it makes later; the present one is given it here.
    slider.setTooltip(newTooltip);
    for (auto* child : slider.getChildren())
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*>(child))
            client->setTooltip(newTooltip);
}

void ModulatableKnob::handleDrop(const juce::String& description)
{
    dragHover = false;
    // The drop toggles this knob's routing for the dragged source; other descriptions are ignored.
    ModSourceDrag::dropOnParameter(view.routingList, description, paramId);
    repaint();
}

juce::PopupMenu ModulatableKnob::buildRoutingMenu()
{
    juce::PopupMenu menu;
    // Menu actions run after the menu closes, so they check that the knob still exists.
    const juce::Component::SafePointer<ModulatableKnob> self(this);

    refreshRoutings();
    for (const auto& routing : routings)
    {
        const int source = routing.source;
        juce::PopupMenu depths;
        for (const float option : depthOptions)
            depths.addItem(juce::PopupMenu::Item(depthItemText(option))
                               .setTicked(std::abs(routing.depth - option) < 0.001f)
                               .setAction([self, source, option] {
                                   if (auto* knob = self.getComponent())
                                       knob->setRoutingDepth(source, option);
                               }));
        depths.addSeparator();
        depths.addItem(juce::PopupMenu::Item("Remove").setAction([self, source] {
            if (auto* knob = self.getComponent())
                knob->removeRouting(source);
        }));

        // Each routing's submenu is titled like "LFO 1 (depth 0.30)".
        menu.addSubMenu(juce::String(sourceName(source)) + " (depth " + juce::String(routing.depth, 2) + ")",
                        depths, true);
    }
    return menu;
}

void ModulatableKnob::showRoutingMenu()
{
    auto menu = buildRoutingMenu();
    // With no routings the menu is empty and is not shown.
    if (menu.getNumItems() == 0)
        return;
    menu.setLookAndFeel(&getLookAndFeel());
    menu.showMenuAsync(juce::PopupMenu::Options());
}

// The timer's next repaint shows a menu edit; nothing is repainted here.
void ModulatableKnob::setRoutingDepth(int source, float depth)
{
    view.routingList.setRoutingDepth(source, paramId, depth);
}

void ModulatableKnob::removeRouting(int source)
{
    view.routingList.removeRouting(source, paramId);
}

void ModulatableKnob::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        showRoutingMenu();
}

ModulatableKnob::Dial ModulatableKnob::getDial()
{
    // The dial's bounds come from the look-and-feel layout, moved into the knob's coordinates by
    // the slider's position.
    const auto bounds = slider.getLookAndFeel().getSliderLayout(slider).sliderBounds + slider.getPosition();
    const auto rotary = slider.getRotaryParameters();

    Dial dial;
    dial.centre = { static_cast<float>(bounds.getX()) + static_cast<float>(bounds.getWidth()) / 2.0f,
                    static_cast<float>(bounds.getY()) + static_cast<float>(bounds.getHeight()) / 2.0f };
    // The radius is half the shorter side, less 2 pixels.
    dial.radius = static_cast<float>(juce::jmin(bounds.getWidth(), bounds.getHeight())) / 2.0f - 2.0f;
    dial.span = rotary.endAngleRadians - rotary.startAngleRadians;
    // At a value halfway along the slider, the value angle lies halfway between the rotary start
    // and end.
    dial.valueAngle = rotary.startAngleRadians
                      + static_cast<float>(slider.valueToProportionOfLength(slider.getValue())) * dial.span;
    return dial;
}

ModulatableKnob::RoutingArc ModulatableKnob::routingArc(const Dial& dial, int index, float depth,
                                                        float sourceValue)
{
    RoutingArc arc;
    // Each later routing's arc sits 4 pixels inside the previous one.
    arc.radius = dial.radius - 4.0f * static_cast<float>(index);
    // The arc spans depth times half the dial's sweep on each side of the value: with a sweep of 5
    // radians and a depth of 0.4, it covers 1 radian either way.
    const float halfWidth = std::abs(depth) * 0.5f * dial.span;
    arc.fromAngle = dial.valueAngle - halfWidth;
    arc.toAngle = dial.valueAngle + halfWidth;
    // A source value of +1 puts the dot at one end of the arc and -1 at the other, the end
    // depending on the depth's sign; 0 puts it at the knob's value.
    const float dotAngle = dial.valueAngle + sourceValue * depth * 0.5f * dial.span;
    // Angles run clockwise from the top, so x uses the sine and y the negated cosine, as
    // addCentredArc does.
    arc.dot = { dial.centre.x + arc.radius * std::sin(dotAngle),
                dial.centre.y - arc.radius * std::cos(dotAngle) };
    return arc;
}

void ModulatableKnob::paintOverChildren(juce::Graphics& g)
{
    if (dragHover)
    {
        g.setColour(Theme::accent);
        // While a modulation drag hovers, an accent outline inset by 1 pixel marks the knob as a
        // drop target.
        g.drawRoundedRectangle(juce::Rectangle<float>(1.0f, 1.0f,
                                                      static_cast<float>(juce::jmax(getWidth() - 2, 0)),
                                                      static_cast<float>(juce::jmax(getHeight() - 2, 0))),
                               6.0f, 2.0f);
    }

    refreshRoutings();
    if (routings.empty())
        return;

    const auto dial = getDial();
    int index = 0;
    for (const auto& routing : routings)
    {
        // The source is clamped before it indexes the colours and source values.
        const int source = juce::jlimit(0, 3, routing.source);
        const auto colour = Theme::modSourceColour(source);
        const auto arc = routingArc(dial, index++, routing.depth,
                                    view.sourceValues[source].load(std::memory_order_relaxed));

        juce::Path path;
        path.addCentredArc(dial.centre.x, dial.centre.y, arc.radius, arc.radius, 0.0f, arc.fromAngle,
                           arc.toAngle, true);
        g.setColour(colour);
        g.strokePath(path,
                     juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // Each dot is 5 pixels wide, filled in the text colour and ringed in the source's colour.
        const auto dot = juce::Rectangle<float>(5.0f, 5.0f).withCentre(arc.dot);
        g.setColour(Theme::text);
        g.fillEllipse(dot);
        g.setColour(colour);
        g.drawEllipse(dot, 1.0f);
    }
}

void ModulatableKnob::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The label takes up to 18 pixels at the top, and the slider takes the rest, inset by 4 pixels
    // on each side.
    const int labelHeight = juce::jmin(h, 18);
    label.setBounds(0, 0, w, labelHeight);
    slider.setBounds(4, labelHeight + 4, juce::jmax(w - 8, 0), juce::jmax(h - labelHeight - 8, 0));
}

bool ModulatableKnob::isInterestedInDragSource(const SourceDetails& details)
{
    // Only drags whose description starts with "MOD:" highlight the knob or can be dropped on it.
    return ModSourceDrag::isModSource(details.description);
}

void ModulatableKnob::itemDragEnter(const SourceDetails&)
{
    dragHover = true;
    repaint();
}

void ModulatableKnob::itemDragExit(const SourceDetails&)
{
    dragHover = false;
    repaint();
}

void ModulatableKnob::itemDropped(const SourceDetails& details)
{
    handleDrop(details.description.toString());
}

void ModulatableKnob::refreshRoutings()
{
    // Copies this parameter's routings only when the list's revision differs from the last one
    // loaded, so repeated calls cost a single comparison.
    const auto revision = view.routingList.getRevision();
    if (routingsRevision == revision)
        return;
    routings = view.routingList.getRoutingsFor(paramId);
    routingsRevision = revision;
}

std::array<float, 4> ModulatableKnob::shownSourceValues() const
{
    // Unrouted sources stay at 0, so their motion never changes this array or causes a repaint.
    std::array<float, 4> values {};
    for (const auto& routing : routings)
    {
        const int source = juce::jlimit(0, 3, routing.source);
        values[static_cast<size_t>(source)] = view.sourceValues[source].load(std::memory_order_relaxed);
    }
    return values;
}

// The link shows a value a host set on its own tick, hidden or not. Only the routings' dots move
// on their own: a tick repaints when the routings changed or a source they show moved, and nothing
// while the knob is hidden.
void ModulatableKnob::timerCallback()
{
    // A hidden knob neither reloads its routings nor repaints.
    if (!isShownInItsWindow(*this))
        return;
    refreshRoutings();
    // Computed before the dots' check, so both recorded states are updated on every tick rather
    // than one being skipped by the ||.
    const bool routingsChanged = requestedRevision.changeTo(*routingsRevision);
    if (requestedDots.changeTo(shownSourceValues()) || routingsChanged)
        repaint();
}
