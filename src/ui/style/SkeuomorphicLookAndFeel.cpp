/*
 * A whole-window look and feel. Its constructor sets default colours for labels, buttons, combo
 * boxes, menus, text editors and slider text boxes. It overrides button backgrounds, pill toggles,
 * vertical faders and rotary dials, and sizes widget fonts through AppFonts::ui with heights from
 * StyleGeometry. drawRotarySlider computes the knob geometry once with StyleGeometry::knob and
 * hands it to four static layer painters, back to front. These share nothing but the Graphics
 * context, so each can be called on its own. Linear styles other than vertical go to
 * LookAndFeel_V4.
 */
#include "ui/style/SkeuomorphicLookAndFeel.h"

#include "ui/style/AppFonts.h"
#include "ui/style/StyleGeometry.h"
#include "ui/style/Theme.h"

namespace
{
// Sets alpha as a byte from 0 to 255 rather than a float.
juce::Colour alpha(juce::Colour colour, int byte)
{
    return colour.withAlpha(static_cast<juce::uint8>(byte));
}

juce::PathStrokeType roundStroke(float thickness)
{
    return juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}
} // namespace

SkeuomorphicLookAndFeel::SkeuomorphicLookAndFeel()
{
    // These are defaults for every component using this look and feel. A component's own setColour
    // still overrides them.
    setColour(juce::Label::textColourId, Theme::text);
    setColour(juce::TextButton::textColourOffId, Theme::text);
    setColour(juce::TextButton::textColourOnId, Theme::background);
    setColour(juce::ComboBox::backgroundColourId, Theme::panelLight);
    setColour(juce::ComboBox::textColourId, Theme::text);
    setColour(juce::ComboBox::outlineColourId, alpha(Theme::accent, 0x66));
    setColour(juce::PopupMenu::backgroundColourId, Theme::panel);
    setColour(juce::PopupMenu::textColourId, Theme::text);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, Theme::accent);
    setColour(juce::PopupMenu::highlightedTextColourId, Theme::background);
    setColour(juce::TextEditor::backgroundColourId, Theme::background);
    setColour(juce::TextEditor::textColourId, Theme::text);
    setColour(juce::TextEditor::outlineColourId, alpha(Theme::accent, 0x66));
    setColour(juce::Slider::textBoxBackgroundColourId, Theme::background);
    setColour(juce::Slider::textBoxTextColourId, Theme::text);
    setColour(juce::Slider::textBoxOutlineColourId, alpha(Theme::accent, 0x4C));
}

SkeuomorphicLookAndFeel::~SkeuomorphicLookAndFeel() = default;

void SkeuomorphicLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                   const juce::Colour& backgroundColour,
                                                   bool shouldDrawButtonAsHighlighted,
                                                   bool shouldDrawButtonAsDown)
{
    const float w = static_cast<float>(button.getWidth());
    const float h = static_cast<float>(button.getHeight());
    const bool on = button.getToggleState();
    // The half-pixel inset keeps the body's edge inside the component bounds.
    const auto body = button.getLocalBounds().toFloat().reduced(0.5f);

    // An unlit key ignores its own colour, so every key at rest looks the same.
    const auto base = on ? backgroundColour : Theme::panelLight;
    // A vertical gradient from the body's top to its bottom. Pressing drops the top highlight
    // (0.15 to 0) and lightens the bottom shade (0.25 to 0.1), which flattens the key.
    g.setGradientFill(juce::ColourGradient(base.brighter(shouldDrawButtonAsDown ? 0.0f : 0.15f), 0.5f, 0.5f,
                                           base.darker(shouldDrawButtonAsDown ? 0.1f : 0.25f), 0.5f,
                                           0.5f + h - 1.0f, false));
    g.fillRoundedRectangle(body, 4.0f);

    // The outline is accent-tinted when lit and dim-text coloured when not. Hovering raises its
    // alpha.
    g.setColour(alpha(on ? Theme::accent.brighter(0.4f) : Theme::textDim,
                      shouldDrawButtonAsHighlighted ? 0xE6 : 0x80));
    // jmax keeps the outline rectangle from going negative for buttons under 2 px.
    g.drawRoundedRectangle(
        juce::Rectangle<float>(1.0f, 1.0f, juce::jmax(0.0f, w - 2.0f), juce::jmax(0.0f, h - 2.0f)), 4.0f,
        1.0f);
}

juce::Font SkeuomorphicLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    // The caption height follows the button height up to a cap. A 30 px button gets 22 − 6 = 16.
    return AppFonts::ui(StyleGeometry::captionHeightFor(buttonHeight));
}

void SkeuomorphicLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button,
                                               bool shouldDrawButtonAsHighlighted,
                                               bool shouldDrawButtonAsDown)
{
    const bool on = button.getToggleState();
    const int w = button.getWidth();
    const int h = button.getHeight();
    const auto body = button.getLocalBounds().toFloat().reduced(1.0f);

    // Lit pills run from a brightened accent to a darkened accent2, and unlit pills run from
    // panelLight to background. Both gradients are vertical over the body's height.
    if (on)
        g.setGradientFill(juce::ColourGradient(Theme::accent.brighter(0.15f), 1.0f, 1.0f,
                                               Theme::accent2.darker(0.1f), 1.0f, 1.0f + body.getHeight(),
                                               false));
    else
        g.setGradientFill(juce::ColourGradient(Theme::panelLight, 1.0f, 1.0f, Theme::background, 1.0f,
                                               1.0f + body.getHeight(), false));
    g.fillRoundedRectangle(body, 4.0f);

    g.setColour(alpha(on ? Theme::accent.brighter(0.4f) : Theme::textDim,
                      shouldDrawButtonAsHighlighted ? 0xE6 : 0x8C));
    g.drawRoundedRectangle(juce::Rectangle<float>(1.5f, 1.5f, juce::jmax(0.0f, static_cast<float>(w) - 3.0f),
                                                  juce::jmax(0.0f, static_cast<float>(h) - 3.0f)),
                           4.0f, 1.2f);

    // The pressed shade covers the full bounds and is drawn before the caption, so the caption
    // stays unshaded.
    if (shouldDrawButtonAsDown)
    {
        g.setColour(alpha(juce::Colours::black, 0x26));
        g.fillRect(button.getLocalBounds());
    }

    g.setColour(on ? Theme::background : alpha(Theme::text, 0xD9));
    g.setFont(AppFonts::ui(StyleGeometry::toggleCaptionHeight(h)));
    // The caption is inset 4 px at each side. The final true makes text too long for the box end
    // in an ellipsis.
    g.drawText(button.getButtonText(), juce::Rectangle<int>(4, 0, w - 8, h), juce::Justification::centred,
               true);
}

juce::Font SkeuomorphicLookAndFeel::getPopupMenuFont()
{
    return AppFonts::ui(15.0f);
}

juce::Font SkeuomorphicLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    return AppFonts::ui(StyleGeometry::captionHeightFor(box.getHeight()));
}

juce::Font SkeuomorphicLookAndFeel::getLabelFont(juce::Label& label)
{
    // Only the face changes; the label keeps the height of its own font.
    return AppFonts::ui(label.getFont().getHeight());
}

void SkeuomorphicLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, float minSliderPos, float maxSliderPos,
                                               juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Only LinearVertical gets the custom groove-and-ball drawing.
    if (style != juce::Slider::LinearVertical)
    {
        LookAndFeel_V4::drawLinearSlider(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                         slider);
        return;
    }

    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);

    // The groove width is 28% of the slider width, capped at 6 px. A width of 20 gives 5.6 and a
    // width of 40 gives 6.
    const float gw = juce::jmin(0.28f * fw, 6.0f);
    const juce::Rectangle<float> groove(fx + (fw - gw) / 2.0f, fy, gw, fh);
    juce::Path groovePath;
    groovePath.addRoundedRectangle(groove, gw / 2.0f);
    g.setColour(Theme::background);
    g.fillPath(groovePath);

    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(groovePath);
        // A horizontal gradient from the groove's left edge to its middle shades only the left
        // half, like an inner shadow.
        g.setGradientFill(juce::ColourGradient(alpha(juce::Colours::black, 0x99), groove.getX(), 0.0f,
                                               juce::Colours::transparentBlack, groove.getX() + gw / 2.0f,
                                               0.0f, false));
        g.fillRect(groove);
    }

    // Lit from the bottom up to the thumb.
    g.setColour(slider.findColour(juce::Slider::trackColourId));
    // The lit track runs from the thumb position down to the bottom. jmax keeps its height from
    // going negative if sliderPos lies below the bottom.
    g.fillRoundedRectangle(
        juce::Rectangle<float>(groove.getX(), sliderPos, gw, juce::jmax(0.0f, fy + fh - sliderPos)),
        gw / 2.0f);

    // The ball's diameter is the slider width, capped at 16 px. Its shadow is the same circle
    // dropped by 0.15 of the diameter.
    const float t = juce::jmin(16.0f, fw);
    const float cx = fx + fw / 2.0f, cy = sliderPos;
    g.setColour(alpha(juce::Colours::black, 0x80));
    g.fillEllipse(cx - t / 2.0f, cy - t / 2.0f + 0.15f * t, t, t);

    const auto thumb = slider.findColour(juce::Slider::thumbColourId);
    // Radial, lighter up and to the left of centre and darker down-right, so the ball looks lit
    // from the top-left.
    g.setGradientFill(juce::ColourGradient(thumb.brighter(0.4f), cx - 0.3f * t, cy - 0.3f * t,
                                           thumb.darker(0.3f), cx + 0.35f * t, cy + 0.35f * t, true));
    g.fillEllipse(cx - t / 2.0f, cy - t / 2.0f, t, t);

    g.setColour(alpha(juce::Colours::white, 0x59));
    g.fillEllipse(cx - 0.28f * t, cy - 0.32f * t, 0.32f * t, 0.32f * t);
}

void SkeuomorphicLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPosProportional, float rotaryStartAngle,
                                               float rotaryEndAngle, juce::Slider& slider)
{
    // The value angle interpolates linearly between the rotary limits. With limits −2.5 and 2.5
    // rad, a proportion of 0.5 gives 0 and a proportion of 0.25 gives −1.25.
    const auto k = StyleGeometry::knob(x, y, width, height);
    const float angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    drawDialBase(g, k, rotaryStartAngle, rotaryEndAngle);
    drawDialValueArc(g, k, rotaryStartAngle, angle,
                     slider.findColour(juce::Slider::rotarySliderFillColourId));
    drawDialCap(g, k);
    drawDialPointer(g, k, angle);
}

void SkeuomorphicLookAndFeel::drawDialBase(juce::Graphics& g, const StyleGeometry::Knob& k, float startAngle,
                                           float endAngle)
{
    g.setColour(alpha(juce::Colours::black, 0x8C));
    // The shadow is the knob's own disc dropped by 0.12 R.
    g.fillEllipse(k.square.translated(0.0f, 0.12f * k.radius));

    // Placing the arc half a track width inside R puts the stroke's outer edge on the knob circle.
    // For R = 18 and track 3.96, the arc sits at 16.02 and the stroke spans 14.04 to 18.
    const float arcRadius = k.radius - k.trackWidth / 2.0f;
    juce::Path track;
    track.addCentredArc(k.centre.x, k.centre.y, arcRadius, arcRadius, 0.0f, startAngle, endAngle, true);
    g.setColour(alpha(Theme::background, 0xE6));
    g.strokePath(track, roundStroke(k.trackWidth));
}

void SkeuomorphicLookAndFeel::drawDialValueArc(juce::Graphics& g, const StyleGeometry::Knob& k,
                                               float startAngle, float valueAngle, juce::Colour colour)
{
    // It uses the same radius and width as the base track, so the value arc covers the track
    // exactly from the start angle up to the value.
    const float arcRadius = k.radius - k.trackWidth / 2.0f;
    juce::Path value;
    value.addCentredArc(k.centre.x, k.centre.y, arcRadius, arcRadius, 0.0f, startAngle, valueAngle, true);
    g.setColour(colour);
    g.strokePath(value, roundStroke(k.trackWidth));
}

void SkeuomorphicLookAndFeel::drawDialCap(juce::Graphics& g, const StyleGeometry::Knob& k)
{
    const float cx = k.centre.x, cy = k.centre.y, cr = k.capRadius;
    // The cap is a circle of radius capRadius centred on the knob, leaving a gap of 0.1 track
    // width inside the track.
    const auto cap = juce::Rectangle<float>(2.0f * cr, 2.0f * cr).withCentre(k.centre);
    g.setGradientFill(juce::ColourGradient(Theme::panelLight.brighter(0.35f), cx - 0.4f * cr, cy - 0.4f * cr,
                                           Theme::panel.darker(0.5f), cx + 0.5f * cr, cy + 0.5f * cr, true));
    g.fillEllipse(cap);
    g.setColour(alpha(Theme::accent, 0x73));
    // The ring is 6% of the cap radius, but never thinner than 1.4 px.
    g.drawEllipse(cap, juce::jmax(0.06f * cr, 1.4f));

    // A gloss spot whose gradient is cut off by its circle before it has quite faded.
    const float hx = cx - 0.35f * cr, hy = cy - 0.4f * cr;
    // The gradient fades out about 0.78 cr from the spot's centre, while the circle ends at 0.55
    // cr.
    g.setGradientFill(juce::ColourGradient(alpha(juce::Colours::white, 0x52), hx, hy,
                                           juce::Colours::transparentWhite, hx + 0.55f * cr, hy + 0.55f * cr,
                                           true));
    g.fillEllipse(juce::Rectangle<float>(1.1f * cr, 1.1f * cr).withCentre({ hx, hy }));
}

void SkeuomorphicLookAndFeel::drawDialPointer(juce::Graphics& g, const StyleGeometry::Knob& k,
                                              float valueAngle)
{
    const float cr = k.capRadius;
    const float length = 0.88f * cr;
    // The pointer is 20% of the cap radius wide, but never under 3 px.
    const float pw = juce::jmax(0.2f * cr, 3.0f);
    // The pointer is built pointing straight up from the origin, then rotated by the value angle
    // and moved to the knob centre. Angle 0 therefore points up.
    const auto toKnob = juce::AffineTransform::rotation(valueAngle).translated(k.centre.x, k.centre.y);
    juce::Path shadow;
    // The shadow is 1.3 times the pointer's width and slightly longer. Drawn first, it leaves a
    // dark rim around the pointer.
    shadow.addRoundedRectangle(-0.65f * pw, -length, 1.3f * pw, 0.7f * length, 0.65f * pw);
    g.setColour(alpha(juce::Colours::black, 0x80));
    g.fillPath(shadow, toKnob);
    juce::Path pointer;
    // The pointer runs from −length to −0.32 length, so it lies in the cap's outer part and stops
    // short of the centre.
    pointer.addRoundedRectangle(-pw / 2.0f, -length, pw, 0.68f * length, pw / 2.0f);
    g.setColour(Theme::accent);
    g.fillPath(pointer, toKnob);
}
