/*
 * Checks the parameters a QuarvoAudioProcessor hands to a host against the expected::allParameters
 * table, position by position: ID, name, parameter class, range and default. The other tests
 * spot-check normalised defaults, how written values snap to each range's interval, breakpoint
 * defaults, where each parameter family starts and ends, and that separate processors never share
 * parameter objects. expectMatches does the per-entry comparison and takes the 0-based index only
 * to label failures.
 */
#include "core/PluginProcessor.h"
#include "support/ExpectedParameters.h"
#include "support/JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The default a float parameter reports: the given default snapped to the interval.
float snappedDefault(const juce::NormalisableRange<float>& range, float value)
{
    // JUCE's snapToLegalValue clamps the value to start..end and rounds it to the interval, so
    // with an interval of 1 a default of 1234.4 becomes 1234.
    return range.snapToLegalValue(value);
}

void expectMatches(const expected::Param& e, juce::AudioProcessorParameter* raw, int index)
{
    // Positions are shown 1-based, the same numbering idAt uses in
    // FamilyBoundariesAndUnpaddedIndices.
    SCOPED_TRACE("position " + std::to_string(index + 1) + " " + e.id.toStdString());
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(raw);
    // An ASSERT inside a void helper returns only from expectMatches, so a failed cast skips this
    // entry while the test goes on to the remaining parameters.
    ASSERT_NE(ranged, nullptr);
    EXPECT_EQ(ranged->getParameterID(), e.id);
    EXPECT_EQ(ranged->getVersionHint(), 0);
    // The 1024-character limit is high enough that no name is shortened before it is compared.
    EXPECT_EQ(ranged->getName(1024), e.name);
    EXPECT_EQ(ranged->getLabel(), juce::String());
    EXPECT_TRUE(ranged->isAutomatable());
    EXPECT_FALSE(ranged->isMetaParameter());
    EXPECT_EQ(ranged->getCategory(), juce::AudioProcessorParameter::genericParameter);

    switch (e.kind)
    {
        case expected::Kind::Float:
        {
            auto* p = dynamic_cast<juce::AudioParameterFloat*>(raw);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->range.start, e.start);
            EXPECT_EQ(p->range.end, e.end);
            EXPECT_EQ(p->range.interval, e.interval);
            EXPECT_EQ(p->range.skew, e.skew);
            EXPECT_FALSE(p->range.symmetricSkew);
            // The default is handed over as computed; the host reads it on the interval's grid.
            EXPECT_FLOAT_EQ(p->get(), e.defaultValue);
            EXPECT_FLOAT_EQ(raw->getDefaultValue(),
                            p->range.convertTo0to1(snappedDefault(p->range, e.defaultValue)));
            break;
        }
        case expected::Kind::Bool:
        {
            auto* p = dynamic_cast<juce::AudioParameterBool*>(raw);
            ASSERT_NE(p, nullptr);
            // The bool parameter holds the table default as true when it is above 0.5, and its
            // normalised default must equal the table value exactly, so the table can only hold 0
            // or 1 for bools.
            EXPECT_EQ(p->get(), e.defaultValue > 0.5f);
            EXPECT_EQ(raw->getDefaultValue(), e.defaultValue);
            break;
        }
        case expected::Kind::Choice:
        {
            auto* p = dynamic_cast<juce::AudioParameterChoice*>(raw);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->choices, e.choices);
            // Choice and int defaults are stored as floats in the table and truncated to the index
            // or value they name.
            EXPECT_EQ(p->getIndex(), static_cast<int>(e.defaultValue));
            break;
        }
        case expected::Kind::Int:
        {
            auto* p = dynamic_cast<juce::AudioParameterInt*>(raw);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->getRange().getStart(), static_cast<int>(e.start));
            EXPECT_EQ(p->getRange().getEnd(), static_cast<int>(e.end));
            EXPECT_EQ(p->get(), static_cast<int>(e.defaultValue));
            break;
        }
    }
}
} // namespace

TEST(ParameterLayout, EveryParameterInHostOrderWithItsIdNameClassRangeAndDefault)
{
    QuarvoAudioProcessor processor;
    const auto expectedParams = expected::allParameters();
    const auto& params = processor.getParameters();

    // Both counts are asserted before the loop so that indexing expectedParams with the
    // processor's indices stays in range.
    ASSERT_EQ(expectedParams.size(), 607u);
    ASSERT_EQ(params.size(), 607);
    for (int i = 0; i < params.size(); ++i)
        expectMatches(expectedParams[static_cast<size_t>(i)], params[i], i);
}

TEST(ParameterLayout, NormalisedDefaultsTheHostReads)
{
    struct Case
    {
        const char* id;
        float normalised;
    };
    const Case cases[] {
        { "filterACutoff", 0.4718f },
        { "filterBCutoff", 0.4718f },
        { "decay", 0.4516f },
        { "osc1Decay", 0.4516f },
        { "filterBDecay", 0.4516f },
        { "subDecay", 0.4834f },
        { "tune", 0.5f },
        { "osc2Detune", 0.5f },
        { "limiterThreshold", 0.875f },
        { "slideTime", 0.1724f },
        { "seqBpm", 0.3077f },
        { "modRoute2Depth", 0.65f },
        { "subPan", 0.5f },
        { "subOctave", 0.5f },
        { "osc2Route", 0.5f },
        { "osc1LatencyRate", 0.9f },
        { "seqRate", 0.5f },
        { "patternLength", 1.0f },
        { "lfo1_rateHz", 0.5005f },
        { "env0_attack", 0.1751f },
        { "env1_decay", 0.4432f },
        { "env0_release", 0.5007f },
        { "env1_sustain", 0.7f },
        { "lfo0_syncRate", 0.9f },
        { "s5_octave", 0.5f },
        { "lfo1_pt3_curve", 0.5f },
        { "lfo0_pt12_y", 0.5f },
    };
    QuarvoAudioProcessor processor;
    for (const auto& c : cases)
    {
        // Looks the parameter up by its ID and reads the 0..1 default the host sees.
        auto* p = processor.parameters.getParameter(c.id);
        ASSERT_NE(p, nullptr) << c.id;
        // The tolerance allows for the four-digit rounding of the table values.
        EXPECT_NEAR(p->getDefaultValue(), c.normalised, 0.00006f) << c.id;
    }
}

TEST(ParameterLayout, WrittenValuesSnapToTheInterval)
{
    struct Case
    {
        const char* id;
        float written;
        float reads;
    };
    const Case cases[] {
        { "filterACutoff", 1234.4f, 1234.0f },  { "seqBpm", 128.26f, 128.3f },
        { "slideTime", 60.04f, 60.0f },         { "tune", 1.234f, 1.23f },
        { "osc2Detune", -3.456f, -3.46f },      { "osc1Latency", 12.346f, 12.35f },
        { "limiterThreshold", -6.004f, -6.0f }, { "accent", 0.1234f, 0.123f },
        { "lfo0_pt1_x", 0.5556f, 0.556f },
    };
    QuarvoAudioProcessor processor;
    for (const auto& c : cases)
    {
        // The values passed are in the parameter's own units: 1234.4 comes back as 1234.0 for
        // filterACutoff, and seqBpm 128.26 reads 128.3, which implies a 0.1 grid.
        processor.setParamNormalized(c.id, c.written);
        // The 1e-4 tolerance absorbs float error on decimal grids such as 0.001, where 0.1234
        // reads 0.123.
        EXPECT_NEAR(processor.parameters.getRawParameterValue(c.id)->load(), c.reads, 1.0e-4f) << c.id;
    }
}

TEST(ParameterLayout, BreakpointSlotsReportTheirDefaultsOnTheGrid)
{
    QuarvoAudioProcessor processor;
    const auto plain = [&processor](const char* id) {
        return processor.parameters.getRawParameterValue(id)->load();
    };
    EXPECT_FLOAT_EQ(plain("lfo0_pt1_x"), 0.143f);
    EXPECT_FLOAT_EQ(plain("lfo1_pt1_y"), 0.782f);
    EXPECT_FLOAT_EQ(plain("lfo0_pt7_x"), 1.0f);
    // An exact comparison is used because a snapped zero must come back as exactly 0.
    EXPECT_EQ(plain("lfo1_pt7_y"), 0.0f);
    EXPECT_FLOAT_EQ(plain("lfo0_pt4_y"), -0.434f);
}

TEST(ParameterLayout, FamilyBoundariesAndUnpaddedIndices)
{
    QuarvoAudioProcessor processor;
    const auto& params = processor.getParameters();
    const auto idAt = [&params](int position) {
        // Takes a 1-based position. The cast result is used unchecked, so each position asked for
        // must hold a ranged parameter.
        return dynamic_cast<juce::RangedAudioParameter*>(params[position - 1])->getParameterID();
    };
    // The two families from 74 to 148 and from 149 to 223 hold 75 parameters each. The steps from
    // 224 to 607 make 384, which is 64 steps times their 6 fields.
    EXPECT_EQ(idAt(74), "lfo0_waveform");
    EXPECT_EQ(idAt(148), "env0_loop");
    EXPECT_EQ(idAt(149), "lfo1_waveform");
    EXPECT_EQ(idAt(223), "env1_loop");
    EXPECT_EQ(idAt(224), "s0_noteClass");
    EXPECT_EQ(idAt(607), "s63_tie");
    // Step and point numbers in IDs and names carry no zero padding: s7 rather than s07.
    EXPECT_EQ(processor.parameters.getParameter("s7_gate")->getName(64), "Step 7 Gate");
    EXPECT_EQ(processor.parameters.getParameter("lfo1_pt9_x")->getName(64), "LFO 1 Pt 9 X");
    EXPECT_EQ(processor.parameters.getParameter("s12_noteClass")->getName(64), "Step 12 Tone");
    // Found by ID only, never by display name.
    EXPECT_EQ(processor.parameters.getParameter("filterA Cutoff"), nullptr);
}

TEST(ParameterLayout, EachProcessorOwnsItsOwnParameterObjects)
{
    QuarvoAudioProcessor first;
    QuarvoAudioProcessor second;
    ASSERT_EQ(first.getParameters().size(), second.getParameters().size());
    for (int i = 0; i < first.getParameters().size(); ++i)
    {
        // Different pointers at the same position show each processor built its own objects, and
        // equal names show the two layouts match.
        EXPECT_NE(first.getParameters()[i], second.getParameters()[i]);
        EXPECT_EQ(first.getParameters()[i]->getName(64), second.getParameters()[i]->getName(64));
    }
    first.setParamNormalized("tune", 5.0f);
    // A write to one processor leaves the other's tune at 0.
    EXPECT_EQ(second.parameters.getRawParameterValue("tune")->load(), 0.0f);
}
