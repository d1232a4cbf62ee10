#pragma once

// A processor with its window open for preset-bar tests: no first start, an empty
// custom-presets folder, and helpers to put preset files there, to act on the boxes and the
// dialogs as a user does, to count how often a factory preset is applied and to hear the
// parameter changes a host hears.

#include "EditorFixture.h"
#include "core/ParamIDs.h"
#include "core/PresetFile.h"
#include "support/ProcessorHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

class PresetWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EditorFixture::rememberZoom(100); // also removes the custom presets of earlier tests
        folder = processor.getCustomPresetsDirectory();
    }

    void TearDown() override
    {
        window.reset();
        closeDialogs();
    }

    void openWindow() { window = std::make_unique<EditorFixture::OpenWindow>(processor); }
    void closeWindow() { window.reset(); }
    QuarvoAudioProcessorEditor& editor() const { return window->editor(); }
    EditorProbe probe() const { return window->probe(); }

    // Answers every open file dialog with "Cancel" and lets its answer arrive.
    static void closeDialogs()
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        MessageLoop::settle();
    }

    // A state blob of a fresh processor with these plain values.
    static juce::MemoryBlock stateWith(std::initializer_list<std::pair<juce::String, float>> values)
    {
        QuarvoAudioProcessor source;
        for (const auto& [id, value] : values)
            source.setParamNormalized(id, value);
        return testing_support::saveState(source);
    }

    juce::File putPreset(const juce::String& name, const juce::MemoryBlock& state) const
    {
        const auto file = folder.getChildFile(name + ".quarvopreset");
        EXPECT_TRUE(file.replaceWithData(state.getData(), state.getSize()));
        return file;
    }

    float plain(const juce::String& id) { return testing_support::plain(processor, id); }

    // The window on the screen with the custom presets "Acid" (tune 1) and "Bass" (tune 2) listed,
    // "Acid" chosen: where a user picks presets from the list.
    void showTwoCustomPresets()
    {
        putPreset("Acid", stateWith({ { ParamIDs::tune, 1.0f } }));
        putPreset("Bass", stateWith({ { ParamIDs::tune, 2.0f } }));
        openWindow();
        window->show();
        choose(probe().genreBox(), customPresetsId);
    }

    // As a user's choice from a box's menu: a deferred change, delivered by the message loop.
    static void choose(juce::ComboBox& box, int itemId)
    {
        box.setSelectedId(itemId, juce::sendNotificationAsync);
        MessageLoop::settle();
    }

    // Types `name` into the name prompt the window shows and answers it.
    void answerPrompt(const juce::String& name, int result = 1)
    {
        ASSERT_NE(probe().prompt(), nullptr);
        ASSERT_NE(probe().prompt()->getNameField(), nullptr);
        probe().prompt()->getNameField()->setText(name);
        probe().promptAnswered(result);
    }

    // Answers the confirmation the window shows (1 for its answering button, 0 for "Cancel").
    void answerConfirmation(const juce::String& title, int result)
    {
        ASSERT_NE(probe().prompt(), nullptr);
        EXPECT_EQ(probe().prompt()->getQuestion().title, title);
        EXPECT_EQ(probe().prompt()->getNameField(), nullptr);
        probe().promptAnswered(result);
    }

    static std::vector<juce::String> itemsOf(const juce::ComboBox& box)
    {
        std::vector<juce::String> items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.push_back(box.getItemText(i));
        return items;
    }

    static constexpr int customPresetsId = 6;

    QuarvoAudioProcessor processor;
    juce::File folder;
    std::unique_ptr<EditorFixture::OpenWindow> window;
};

// The window with what its questions act on: the custom preset "Acid" (for Rename and Delete)
// and a file outside the presets folder that a "Save" onto it would replace (the replace
// question), holding "an older preset".
class PresetWindowWithQuestions : public PresetWindow
{
protected:
    void SetUp() override
    {
        PresetWindow::SetUp();
        putPreset("Acid", stateWith({ { ParamIDs::tune, 1.0f } }));
        elsewhere.createDirectory();
        ASSERT_TRUE(existing.replaceWithText("an older preset"));
    }

    void TearDown() override
    {
        PresetWindow::TearDown();
        elsewhere.deleteRecursively();
    }

    const juce::File elsewhere =
        juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Elsewhere");
    const juce::File existing = elsewhere.getChildFile("Existing.quarvopreset");
};

// Counts the writes a factory preset makes to one parameter it sets, so every application of
// a factory preset counts once (the preset writes its values even when they do not change).
class FactoryApplications : private juce::AudioProcessorParameter::Listener
{
public:
    explicit FactoryApplications(QuarvoAudioProcessor& processor)
        : parameter(parameterSetByEveryFactoryPreset(processor))
    {
        parameter->addListener(this);
    }

    ~FactoryApplications() override { parameter->removeListener(this); }

    int count = 0;

private:
    static juce::RangedAudioParameter* parameterSetByEveryFactoryPreset(QuarvoAudioProcessor& processor)
    {
        for (const auto& [id, value] : processor.factoryPresets.front().values)
        {
            const bool inEvery =
                std::all_of(processor.factoryPresets.begin(), processor.factoryPresets.end(),
                            [&id = id](const FactoryPreset& p) { return p.values.count(id) > 0; });
            if (inEvery)
                return processor.parameters.getParameter(id);
        }
        return nullptr;
    }

    void parameterValueChanged(int, float) override { ++count; }
    void parameterGestureChanged(int, bool) override {}

    juce::RangedAudioParameter* parameter;
};

// Every parameter change the host hears from the processor, in order: the parameter's index and
// its new normalised value.
class HeardParameterChanges : private juce::AudioProcessorListener
{
public:
    explicit HeardParameterChanges(juce::AudioProcessor& processorToHear)
        : processor(processorToHear)
    {
        processor.addListener(this);
    }

    ~HeardParameterChanges() override { processor.removeListener(this); }

    // The heard changes that set a parameter to another value than `values` (normalised, in
    // host order) holds: empty when there are none, else how many and the first, in plain values.
    juce::String awayFrom(const std::vector<float>& values) const
    {
        int count = 0;
        juce::String first;
        for (const auto& [index, value] : changes)
        {
            const auto expected = values[static_cast<size_t>(index)];
            if (value == expected)
                continue;
            if (count++ == 0)
            {
                const auto& parameter =
                    dynamic_cast<juce::RangedAudioParameter&>(*processor.getParameters()[index]);
                first = parameter.getParameterID() + " set to "
                        + juce::String(parameter.convertFrom0to1(value)) + " instead of "
                        + juce::String(parameter.convertFrom0to1(expected));
            }
        }
        return count == 0 ? juce::String() : "changes away: " + juce::String(count) + ", the first: " + first;
    }

    std::vector<std::pair<int, float>> changes;

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back(index, value);
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
};
