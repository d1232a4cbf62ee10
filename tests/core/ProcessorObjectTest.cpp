/*
 * Tests the processor as the plugin framework sees it: fixed answers to host queries, the single
 * stereo output bus it insists on, and the state a fresh instance starts in. Further tests check
 * that each raw-value slot points at the atomic value of the parameter with the same ID, and that
 * the ParamIDs constants cover exactly the first 51 expected parameters. setParamNormalized is
 * shown to take plain values and to notify listeners without a gesture. Two instances must share
 * identical factory presets while drawing different random numbers, and the editor can be created
 * more than once.
 */
#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "support/ExpectedParameters.h"
#include "support/JuceTestEnvironment.h"
#include "support/ProcessorHelpers.h"

#include <gtest/gtest.h>

#include <set>

TEST(ProcessorObject, FrameworkHooks)
{
    QuarvoAudioProcessor processor;
    EXPECT_EQ(processor.getName(), "Quarvo Clone");
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.5);
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_TRUE(processor.hasEditor());

    EXPECT_EQ(processor.getNumPrograms(), 1);
    // There is one program, yet an index far out of range still gives an empty name rather than
    // failing.
    EXPECT_EQ(processor.getProgramName(7), juce::String());
    processor.setCurrentProgram(3);
    // Selecting any other program is ignored, so the current program stays 0.
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    processor.changeProgramName(0, "Renamed");
    EXPECT_EQ(processor.getProgramName(0), juce::String());

    EXPECT_EQ(processor.getBusCount(true), 0);
    // ASSERT rather than EXPECT, because the lines below dereference the bus this checks for.
    ASSERT_EQ(processor.getBusCount(false), 1);
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor.getBus(false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE(processor.getBus(false, 0)->isEnabledByDefault());
    EXPECT_EQ(processor.getTotalNumOutputChannels(), 2);
}

TEST(ProcessorObject, BusLayoutsNeedAStereoMainOutput)
{
    QuarvoAudioProcessor processor;
    using Set = juce::AudioChannelSet;
    // Builds a BusesLayout from the given input and output channel sets, so each case below reads
    // as inputs, then outputs.
    const auto layout = [](juce::Array<Set> ins, juce::Array<Set> outs) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses = ins;
        l.outputBuses = outs;
        return l;
    };
    // Any input set, none included, is accepted as long as the output is one stereo bus; mono or
    // 5.1 outputs, or no output bus at all, are refused.
    EXPECT_TRUE(processor.isBusesLayoutSupported(layout({}, { Set::stereo() })));
    EXPECT_TRUE(processor.isBusesLayoutSupported(layout({ Set::mono() }, { Set::stereo() })));
    EXPECT_TRUE(processor.isBusesLayoutSupported(layout({ Set::create5point1() }, { Set::stereo() })));
    EXPECT_FALSE(processor.isBusesLayoutSupported(layout({}, { Set::mono() })));
    EXPECT_FALSE(processor.isBusesLayoutSupported(layout({}, { Set::create5point1() })));
    EXPECT_FALSE(processor.isBusesLayoutSupported(layout({ Set::stereo() }, {})));
}

TEST(ProcessorObject, StartsAtTheLayoutDefaultsWithItsInitialMembers)
{
    QuarvoAudioProcessor processor;
    // A missing parameter ends the test at the ASSERT, since the next line would read through a
    // null pointer.
    for (const auto& e : expected::allParameters())
    {
        auto* param = processor.parameters.getParameter(e.id);
        ASSERT_NE(param, nullptr) << e.id;
        // Compares normalised values, so every parameter must sit exactly on its layout default.
        EXPECT_EQ(param->getValue(), param->getDefaultValue()) << e.id;
    }

    EXPECT_TRUE(testing_support::routingsOf(processor).empty());
    EXPECT_EQ(processor.factoryPresets.size(), 30u);
    EXPECT_EQ(processor.genreProfiles.size(), 5u);
    EXPECT_EQ(processor.uiInputLevelDb.load(), -100.0f);
    EXPECT_EQ(processor.uiOutputLevelDb.load(), -100.0f);
    EXPECT_EQ(processor.uiGainReductionDb.load(), 0.0f);
    EXPECT_EQ(processor.seqClock.currentStep.load(), -1);
    EXPECT_FALSE(processor.seqClock.running.load());
    EXPECT_EQ(processor.presetGenreIndex, 0);
    EXPECT_TRUE(processor.lastPresetName.isEmpty());
    EXPECT_FALSE(processor.lastPresetIsCustom);
    EXPECT_EQ(processor.randomizeGenreId, 1);
    EXPECT_EQ(processor.randomizeScopeId, 3);
    EXPECT_TRUE(processor.heldNotes.empty());
    // Checks reserved capacity, not size: the held-note list starts empty but already has room for
    // 128 entries.
    EXPECT_GE(processor.heldNotes.capacity(), 128u);
}

// Each slot reads its own parameter, and falls back on that parameter's default: what a fresh
// instance holds.
TEST(ProcessorObject, EveryRawValuePointsAtItsParametersValue)
{
    QuarvoAudioProcessor processor;
    std::set<juce::String> ids;
    int count = 0;
    // forEachSlot hands over every slot with its parameter ID; count and ids gather what it
    // visited, to compare against the layout.
    processor.rawValues.forEachSlot([&](const juce::String& id, RawParameter& slot) {
        ++count;
        ids.insert(id);
        EXPECT_NE(slot.value, nullptr) << id;
        EXPECT_EQ(slot.value, processor.parameters.getRawParameterValue(id)) << id;
        // Parameters start at their defaults (as the previous test shows), so at construction each
        // slot's fallback must equal the value it points at.
        EXPECT_EQ(slot.fallback, slot.value->load()) << id;
    });
    EXPECT_EQ(count, 607);

    std::set<juce::String> layoutIds;
    // Collects the ID of every parameter the processor exposes; each is cast to a ranged parameter
    // to reach its ID.
    for (auto* p : processor.getParameters())
        layoutIds.insert(dynamic_cast<juce::RangedAudioParameter*>(p)->getParameterID());
    EXPECT_EQ(ids, layoutIds);

    // A few named pointers, to catch a slot wired to the wrong ID.
    EXPECT_EQ(processor.rawValues.filterBDrive.value,
              processor.parameters.getRawParameterValue("filterBDrive"));
    // The first index picks the LFO and the second the point, so [1][9] must be wired to
    // "lfo1_pt9_curve".
    EXPECT_EQ(processor.rawValues.lfoPtCurve[1][9].value,
              processor.parameters.getRawParameterValue("lfo1_pt9_curve"));
    // Index 63 is tied to "s63_tie", the slot wired to the highest step ID checked here.
    EXPECT_EQ(processor.rawValues.stepTie[63].value, processor.parameters.getRawParameterValue("s63_tie"));
    EXPECT_EQ(processor.rawValues.modRouteDepth[2].value,
              processor.parameters.getRawParameterValue("modRoute2Depth"));
    EXPECT_EQ(processor.rawValues.envRelease[0].value,
              processor.parameters.getRawParameterValue("env0_release"));
}

TEST(ProcessorObject, ParamIdConstantsNameTheFirst51Parameters)
{
    // clang-format off
    const juce::String constants[] {
        ParamIDs::waveform,     ParamIDs::tune,          ParamIDs::decay,         ParamIDs::accent,
        ParamIDs::volume,       ParamIDs::slideTime,     ParamIDs::limiterThreshold, ParamIDs::useFlats,
        ParamIDs::phase,        ParamIDs::osc2Enabled,   ParamIDs::osc2Waveform,  ParamIDs::osc2Level,
        ParamIDs::osc2Detune,   ParamIDs::osc2Phase,     ParamIDs::osc1Level,     ParamIDs::osc1Pan,
        ParamIDs::osc2Pan,      ParamIDs::osc1Enabled,   ParamIDs::osc1Detune,    ParamIDs::osc1Decay,
        ParamIDs::osc2Decay,    ParamIDs::osc1Locked,    ParamIDs::osc2Locked,    ParamIDs::masterLocked,
        ParamIDs::modLocked,    ParamIDs::limiterLocked, ParamIDs::seqLocked,     ParamIDs::keyOverrideEnabled,
        ParamIDs::keyOverrideRoot, ParamIDs::keyOverrideScale, ParamIDs::subEnabled, ParamIDs::subWaveform,
        ParamIDs::subLevel,     ParamIDs::subOctave,     ParamIDs::subPan,        ParamIDs::subDecay,
        ParamIDs::subLocked,    ParamIDs::filterACutoff, ParamIDs::filterAResonance, ParamIDs::filterAEnvMod,
        ParamIDs::filterADecay, ParamIDs::filterADrive,  ParamIDs::filterBCutoff, ParamIDs::filterBResonance,
        ParamIDs::filterBEnvMod, ParamIDs::filterBDecay, ParamIDs::filterBDrive,  ParamIDs::osc1Route,
        ParamIDs::osc2Route,    ParamIDs::subRoute,      ParamIDs::filterLocked,
    };
    // clang-format on
    std::set<juce::String> fromConstants(std::begin(constants), std::end(constants));
    std::set<juce::String> first51;
    const auto all = expected::allParameters();
    // Compared as sets, so the constants may come in any order; the size check below also rules
    // out two constants sharing one ID.
    for (size_t i = 0; i < 51; ++i)
        first51.insert(all[i].id);
    EXPECT_EQ(std::size(constants), 51u);
    EXPECT_EQ(fromConstants, first51);
}

TEST(ProcessorObject, SetParamNormalizedTakesAPlainValue)
{
    QuarvoAudioProcessor processor;

    // The argument is a plain value despite the name: 2 is the top of osc1Route's range, so the
    // host-facing value becomes 1.0, while the raw value holds 2.
    processor.setParamNormalized("osc1Route", 2.0f);
    EXPECT_EQ(processor.parameters.getParameter("osc1Route")->getValue(), 1.0f);
    EXPECT_EQ(processor.rawValues.osc1Route.load(), 2.0f);

    // A value beyond the range is clamped to its top, 12.
    processor.setParamNormalized("tune", 20.0f); // clamped to the range
    EXPECT_EQ(processor.rawValues.tune.load(), 12.0f);

    processor.setParamNormalized("seqRun", 1.0f);
    EXPECT_EQ(processor.rawValues.seqRun.load(), 1.0f);

    // Saving the state before and after proves that an unknown ID changes nothing, down to the
    // byte.
    juce::MemoryBlock before;
    processor.getStateInformation(before);
    processor.setParamNormalized("noSuchParameter", 0.5f);
    juce::MemoryBlock after;
    processor.getStateInformation(after);
    EXPECT_EQ(before, after);
}

TEST(ProcessorObject, SetParamNormalizedNotifiesListeners)
{
    // Counts value changes and gesture begin/end calls separately, so the test can tell a plain
    // set from a host-style gesture.
    struct Listener : juce::AudioProcessorParameter::Listener
    {
        int changes = 0;
        int gestures = 0;
        void parameterValueChanged(int, float) override { ++changes; }
        void parameterGestureChanged(int, bool) override { ++gestures; }
    } listener;

    QuarvoAudioProcessor processor;
    auto* param = processor.parameters.getParameter("subRoute");
    param->addListener(&listener);
    processor.setParamNormalized("subRoute", 0.0f);
    param->removeListener(&listener);
    // Exactly one value change reaches a listener, and no gesture is begun or ended around it.
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(listener.gestures, 0);
}

TEST(ProcessorObject, PresetsAreFixedButTheRandomSourceIsNot)
{
    QuarvoAudioProcessor first;
    QuarvoAudioProcessor second;
    ASSERT_EQ(first.factoryPresets.size(), second.factoryPresets.size());
    for (size_t i = 0; i < first.factoryPresets.size(); ++i)
    {
        // Presets are built the same way in every instance, so names and values must match index
        // by index.
        EXPECT_EQ(first.factoryPresets[i].name, second.factoryPresets[i].name);
        EXPECT_EQ(first.factoryPresets[i].values, second.factoryPresets[i].values);
    }

    bool differs = false;
    // Up to four 64-bit draws are compared, so one chance match doesn't fail the test; any
    // difference shows the two generators were seeded differently.
    for (int i = 0; i < 4 && !differs; ++i)
        differs = first.random.nextInt64() != second.random.nextInt64();
    EXPECT_TRUE(differs);
}

TEST(ProcessorObject, CreateEditorGivesAWorkingWindowEachTime)
{
    QuarvoAudioProcessor processor;
    for (int i = 0; i < 2; ++i)
    {
        // Each editor is owned here and destroyed before the next is made, so the second pass
        // checks that a new editor can follow a destroyed one.
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(&editor->processor, &processor);
    }
}
