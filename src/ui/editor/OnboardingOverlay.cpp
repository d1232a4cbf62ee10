/*
 * Lays out and paints the getting-started card, taking every rectangle from layoutFor, so that
 * resized() placing the button and paint() drawing the rows always agree for the same size. The
 * card is inset by 15% of the width and 18% of the height on each side. Rows of fixed height are
 * cut from the top of its text area, and the button sits across its bottom. The button and the
 * keyboard's two callbacks all end in dismiss().
 */
#include "ui/editor/OnboardingOverlay.h"

#include "ui/editor/OverlayCard.h"
#include "ui/style/Theme.h"

namespace
{
constexpr int textInset = 28;

// Cuts a row of at most `height` off the top of `area`.
juce::Rectangle<int> takeRow(juce::Rectangle<int>& area, int height)
{
    // Clamped so that a short area gives short or empty rows rather than rectangles of negative
    // height.
    return area.removeFromTop(std::min(height, area.getHeight()));
}
} // namespace

OnboardingOverlay::OnboardingOverlay()
{
    gotItButton.setButtonText("Got it, let's go");
    gotItButton.onClick = [this] { dismiss(); };
    addAndMakeVisible(gotItButton);
}

OnboardingOverlay::~OnboardingOverlay() = default;

void OnboardingOverlay::dismiss()
{
    // From a copy: the call may destroy this overlay, onDismiss with it.
    if (const auto callback = onDismiss)
        callback();
}

void OnboardingOverlay::openOver(juce::Component& window)
{
    keyboard.openOver(window);
}

const juce::StringArray& OnboardingOverlay::tips()
{
    static const juce::StringArray texts {
        "1. Pick a Genre and Preset up top, or just start from the default.",
        "2. Hit Randomize to explore - it respects any panel you've Locked.",
        "3. Drag an LFO/ENV tab onto any knob to modulate it, live.",
    };
    return texts;
}

OnboardingOverlay::Layout OnboardingOverlay::layoutFor(int width, int height)
{
    // For 1000 x 500: mx 150, my 90, card 700 x 320; the button is at (178, 372), 644 x 30; the
    // text area starts at (178, 118), 644 x 264, of which title, tips and footer take 150.
    const int mx = static_cast<int>(static_cast<float>(width) * 0.15f);
    const int my = static_cast<int>(static_cast<float>(height) * 0.18f);
    const int cw = width - 2 * mx;
    const int ch = height - 2 * my;

    Layout layout;
    layout.card = { mx, my, std::max(cw, 0), std::max(ch, 0) };

    // The button row is at most 46 tall, and less on a card shorter than that; the button keeps 8
    // pixels clear above and below within it.
    const int buttonRowHeight = std::min(std::max(ch, 0), 46);
    layout.button = { mx + textInset, my + std::max(ch, 0) - buttonRowHeight + 8,
                      std::max(cw - 2 * textInset, 0), std::max(buttonRowHeight - 16, 0) };

    auto text = juce::Rectangle<int>(mx + textInset, my + textInset, std::max(cw - 2 * textInset, 0),
                                     std::max(ch - 2 * textInset, 0));
    layout.title = takeRow(text, 30);
    takeRow(text, 10);
    for (auto& tip : layout.tips)
    {
        tip = takeRow(text, 24);
        takeRow(text, 6);
    }
    layout.footer = takeRow(text, 20);
    return layout;
}

void OnboardingOverlay::resized()
{
    gotItButton.setBounds(layoutFor(getWidth(), getHeight()).button);
}

void OnboardingOverlay::paint(juce::Graphics& g)
{
    const auto layout = layoutFor(getWidth(), getHeight());

    OverlayCard::paint(g, layout.card, 0xE0);

    OverlayCard::drawRowText(g, "Getting started", layout.title, Theme::accent, 20.0f, juce::Font::bold);
    // Three rows, matching the three entries of tips() and of Layout::tips.
    for (int i = 0; i < 3; ++i)
        OverlayCard::drawRowText(g, tips()[i], layout.tips[i], Theme::text, 14.0f, juce::Font::plain);
    OverlayCard::drawRowText(g, "You can reopen this any time with the ? button.", layout.footer,
                             Theme::textDim, 12.0f, juce::Font::plain);
}

void OnboardingOverlay::paintOverChildren(juce::Graphics& g)
{
    // Painted over the children so that the ring shows on top of the button it outlines.
    if (const auto* button = keyboard.focusedButton())
        OverlayCard::drawFocusRing(g, *this, *button);
}
