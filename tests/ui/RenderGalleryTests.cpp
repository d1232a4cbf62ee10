// Renders sample panels, knobs, faders, keys, toggles, locks and LEDs to PNG files, so that a
// person can see the drawing styles (see RenderToPng.h for where the files go).

#include "RenderToPng.h"

#include "ui/style/AppFonts.h"
#include "ui/style/AppLogo.h"
#include "ui/style/LedButtonLookAndFeel.h"
#include "ui/style/LockButtonLookAndFeel.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/SkeuomorphicLookAndFeel.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

namespace
{
// A fixed sheet of sample controls. The constructor sets each control's value and state, resized()
// places the controls at fixed spots inside 640 by 400, and paint() draws the panels, text and
// logos under them.
class Gallery : public juce::Component
{
public:
    Gallery()
    {
        // Every child without a look and feel of its own draws with the skeuomorphic one. The
        // locks and LEDs are given their own below.
        setLookAndFeel(&look);

        // Four knobs, from empty to full, each with its own fill colour.
        const float knobValues[] = { 0.0f, 0.33f, 0.75f, 1.0f };
        const juce::Colour knobColours[] = { Theme::accent, Theme::modLfo1, Theme::modEnv1, Theme::modEnv2 };
        for (int i = 0; i < 4; ++i)
        {
            // OwnedArray::add returns the object it now owns, so the reference stays valid for the
            // gallery's life.
            auto& knob = *knobs.add(std::make_unique<juce::Slider>(juce::Slider::RotaryHorizontalVerticalDrag,
                                                                   juce::Slider::NoTextBox));
            knob.setRange(0.0, 1.0);
            knob.setValue(knobValues[i], juce::dontSendNotification);
            knob.setColour(juce::Slider::rotarySliderFillColourId, knobColours[i]);
            addAndMakeVisible(knob);
        }
        for (const double value : { 0.2, 0.6, 0.9 })
        {
            auto& fader = *faders.add(
                std::make_unique<juce::Slider>(juce::Slider::LinearVertical, juce::Slider::NoTextBox));
            fader.setRange(0.0, 1.0);
            fader.setValue(value, juce::dontSendNotification);
            fader.setColour(juce::Slider::trackColourId, Theme::accent);
            fader.setColour(juce::Slider::thumbColourId, Theme::text);
            addAndMakeVisible(fader);
        }
        // One off and one on of each of key, pill and lock: two of each, which resized() relies on
        // when it places exactly two.
        for (const bool on : { false, true })
        {
            auto& key = *keys.add(std::make_unique<juce::TextButton>(on ? "Saved" : "Save As"));
            key.setColour(juce::TextButton::buttonOnColourId, Theme::accent);
            key.setToggleState(on, juce::dontSendNotification);
            addAndMakeVisible(key);

            auto& pill = *pills.add(std::make_unique<juce::ToggleButton>(on ? "Sync On" : "Sync Off"));
            pill.setToggleState(on, juce::dontSendNotification);
            addAndMakeVisible(pill);

            auto& lock = *locks.add(std::make_unique<juce::ToggleButton>("Lock"));
            lock.setToggleState(on, juce::dontSendNotification);
            lock.setLookAndFeel(&lockLook);
            addAndMakeVisible(lock);
        }
        const std::pair<const char*, juce::Colour> ledKinds[] = {
            { "G", Theme::accent }, { "A", Theme::warn }, { "S", Theme::cool }, { "T", Theme::tie }
        };
        // Lit row first, then unlit: eight LEDs in one row, 26 px apart.
        for (const bool on : { true, false })
            for (const auto& [letter, colour] : ledKinds)
            {
                auto& led = *leds.add(std::make_unique<juce::ToggleButton>(letter));
                led.setColour(juce::ToggleButton::tickColourId, colour);
                led.setToggleState(on, juce::dontSendNotification);
                led.setLookAndFeel(&ledLook);
                addAndMakeVisible(led);
            }

        // Items get IDs from 1, so ID 1 shows "Acid House".
        genre.addItemList({ "Acid House", "Tech House", "Techno" }, 1);
        genre.setSelectedId(1, juce::dontSendNotification);
        addAndMakeVisible(genre);
        caption.setText("Cutoff 1.2 kHz", juce::dontSendNotification);
        caption.setFont(juce::Font(13.0f));
        addAndMakeVisible(caption);

        // setSize calls resized(), which places the children. The size is the one the first test
        // expects at one time.
        setSize(640, 400);
    }

    // The look-and-feel members are destroyed before the Component base that uses one of them, so
    // every reference to them is cleared here first.
    ~Gallery() override
    {
        for (auto* lock : locks)
            lock->setLookAndFeel(nullptr);
        for (auto* led : leds)
            led->setLookAndFeel(nullptr);
        setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(Theme::background);
        // The left panel lies behind the knob row and the right one behind the keys, pills and
        // faders that resized() places there.
        SkeuoPanel::paintPanel(g, { 8, 8, 300, 190 }, 8, Theme::panel, 0.35f, 1.5f);
        SkeuoPanel::paintPanel(g, { 320, 8, 312, 190 }, 8, Theme::panelLight, 0.8f, 2.0f);

        g.setColour(Theme::accent);
        g.setFont(AppFonts::heading(12.0f));
        g.drawText("OSC 1", 20, 14, 100, 16, juce::Justification::left);
        g.drawText("MASTER", 332, 14, 100, 16, juce::Justification::left);

        // Two plates side by side: a waveform with two non-zero values beside one with both values
        // zero.
        SkeuoPanel::paintFillerPlate(g, { 20, 140, 130, 46 }, 5);
        SkeuoPanel::paintLiveWaveform(g, { 26, 144, 118, 38 }, 0.8f, 0.6f);
        SkeuoPanel::paintFillerPlate(g, { 160, 140, 136, 46 }, 5);
        SkeuoPanel::paintLiveWaveform(g, { 166, 144, 124, 38 }, 0.0f, 0.0f);
        SkeuoPanel::paintRecessedWell(g, { 332, 120, 150, 70 }, 4);

        // The synthetic bold beside the regular face, large enough to judge.
        g.setColour(Theme::text);
        g.setFont(AppFonts::ui(26.0f));
        g.drawText("Regular MASTER osc", 12, 292, 300, 30, juce::Justification::left);
        g.setFont(AppFonts::heading(26.0f));
        g.drawText("Heading MASTER osc", 12, 324, 300, 30, juce::Justification::left);

        // Each logo is drawn only if it loaded, and an invalid image leaves its place empty.
        if (const auto product = AppLogo::product(); product.isValid())
            g.drawImage(product, juce::Rectangle<float>(330, 290, 180, 90),
                        juce::RectanglePlacement::centred);
        if (const auto maker = AppLogo::maker(); maker.isValid())
            g.drawImage(maker, juce::Rectangle<float>(520, 290, 110, 90), juce::RectanglePlacement::centred);
    }

    // The coordinates match the rectangles paint() draws. Locks and LEDs share the row at y 210,
    // and the genre box and caption sit under the right panel.
    void resized() override
    {
        for (int i = 0; i < knobs.size(); ++i)
            knobs[i]->setBounds(20 + 70 * i, 34, 60, 80);
        for (int i = 0; i < faders.size(); ++i)
            faders[i]->setBounds(500 + 40 * i, 40, 24, 100);
        for (int i = 0; i < 2; ++i)
        {
            keys[i]->setBounds(332 + 80 * i, 40, 72, 24);
            pills[i]->setBounds(332 + 80 * i, 72, 72, 26);
            locks[i]->setBounds(20 + 30 * i, 210, 22, 22);
        }
        for (int i = 0; i < leds.size(); ++i)
            leds[i]->setBounds(100 + 26 * i, 210, 22, 18);
        genre.setBounds(332, 206, 150, 24);
        caption.setBounds(332, 240, 150, 20);
    }

private:
    SkeuomorphicLookAndFeel look;
    LockButtonLookAndFeel lockLook;
    LedButtonLookAndFeel ledLook;
    juce::OwnedArray<juce::Slider> knobs, faders;
    juce::OwnedArray<juce::TextButton> keys;
    juce::OwnedArray<juce::ToggleButton> pills, locks, leds;
    juce::ComboBox genre;
    juce::Label caption;
};

void expectPng(const juce::File& file, int width, int height)
{
    // A failed ASSERT returns from this helper only, and the calling test goes on. An unreadable
    // file loads as an empty image and fails the size checks.
    ASSERT_TRUE(file.existsAsFile()) << file.getFullPathName();
    const auto image = juce::ImageFileFormat::loadFrom(file);
    EXPECT_EQ(image.getWidth(), width) << file.getFullPathName();
    EXPECT_EQ(image.getHeight(), height) << file.getFullPathName();
}

TEST(RenderGallery, WritesTheSampleSheetAtOneAndTwoTimes)
{
    Gallery gallery;
    expectPng(RenderToPng::writeComponent(gallery, "style-gallery"), 640, 400);
    // One gallery is written twice. At scale 2 the snapshot is twice its size, 1280 by 800.
    expectPng(RenderToPng::writeComponent(gallery, "style-gallery@2x", 2.0f), 1280, 800);
}

// Every state of the two toggle styles, which a snapshot cannot show (hover needs a mouse):
// columns off, off + hover, on, on + hover, on + held down.
TEST(RenderGallery, WritesTheToggleStyleStates)
{
    // The looks are called directly on buttons that have no parent and are not shown, so hover and
    // down are passed in rather than coming from a mouse.
    LockButtonLookAndFeel lockLook;
    LedButtonLookAndFeel ledLook;
    juce::ToggleButton lock("Lock"), led("A");
    lock.setSize(24, 24);
    led.setSize(24, 20);
    led.setColour(juce::ToggleButton::tickColourId, Theme::warn);

    const int scale = 4;
    // Five columns and two rows of 32-unit cells, drawn at four times: 640 by 256 pixels.
    juce::Image sheet(juce::Image::ARGB, 5 * 32 * scale, 2 * 32 * scale, true);
    juce::Graphics g(sheet);
    // The transform scales all drawing, so the origins below are in 32-unit cells: the lock row at
    // y 4, the LED row at y 38.
    g.addTransform(juce::AffineTransform::scale(static_cast<float>(scale)));
    g.fillAll(Theme::panel);
    const struct
    {
        bool on, over, down;
    } states[] = { { false, false, false },
                   { false, true, false },
                   { true, false, false },
                   { true, true, false },
                   { true, false, true } };
    for (int i = 0; i < 5; ++i)
    {
        lock.setToggleState(states[i].on, juce::dontSendNotification);
        led.setToggleState(states[i].on, juce::dontSendNotification);
        {
            // This scope restores the origin before the LED row, so the two setOrigin calls never
            // add up.
            juce::Graphics::ScopedSaveState saved(g);
            g.setOrigin(4 + 32 * i, 4);
            lockLook.drawToggleButton(g, lock, states[i].over, states[i].down);
        }
        // This second saved state lasts to the end of the loop body, so the next column starts
        // from the unshifted origin.
        juce::Graphics::ScopedSaveState saved(g);
        g.setOrigin(4 + 32 * i, 38);
        ledLook.drawToggleButton(g, led, states[i].over, states[i].down);
    }
    // The expected size is taken from the sheet itself.
    expectPng(RenderToPng::writeImage(sheet, "toggle-states@4x"), sheet.getWidth(), sheet.getHeight());
}
} // namespace
