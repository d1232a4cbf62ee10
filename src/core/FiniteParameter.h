#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// Parameters that never hold NaN. A host's automation can carry NaN (the framework's VST3 client
// passes it through unchecked), and a parameter holding NaN freezes the window: a knob's
// attachment and its slider hand NaN back and forth for ever, since NaN never equals itself. So
// NaN reads as the parameter's default, the rule the engine's own reads follow
// (engine/RawParameter.h), wherever it comes in: the range converts a NaN, plain or normalised,
// to the default. Every write stores through the range (the host through the processor or the
// controller, setValueNotifyingHost, the tree's state restore, the window's attachments), and so
// does every listener that converts the value it is told of, as the window's attachments do: the
// framework announces the value it was given, not the one stored. (core/NaNFollowUp.h announces
// the stored one afterwards, for the host.)
// An infinity is clamped into the range, as the framework's controller clamps it before any
// parameter sees it. Finite values behave exactly as in the framework's classes: same ranges,
// steps and defaults. Any thread; nothing here allocates or waits.
template <typename Base>
class FiniteParameter : public Base
{
public:
    template <typename... Args>
    explicit FiniteParameter(Args&&... args)
        : Base(std::forward<Args>(args)...),
          finiteRange(
              defaultingRange(Base::getNormalisableRange(), plainValueOf(static_cast<const Base&>(*this))))
    {
    }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return finiteRange; }

protected:
    // The framework's classes keep these private; they are public in the base class.
    juce::AudioProcessorParameter& asParameter() { return *this; }
    const juce::AudioProcessorParameter& asParameter() const { return *this; }

private:
    // The plain value as constructed, which is the default, read without the range (the range
    // made from it does not exist yet).
    static float plainValueOf(const juce::AudioParameterChoice& p)
    {
        return static_cast<float>(p.getIndex());
    }
    template <typename P>
    static float plainValueOf(const P& p)
    {
        return static_cast<float>(p.get());
    }

    // The framework's range with NaN, plain or normalised, read as the plain value `fallback`.
    static juce::NormalisableRange<float> defaultingRange(const juce::NormalisableRange<float>& range,
                                                          float fallback)
    {
        juce::NormalisableRange<float> finite(
            range.start, range.end,
            [range, fallback](float, float, float normalised) {
                return std::isnan(normalised) ? fallback : range.convertFrom0to1(normalised);
            },
            [range, fallback](float, float, float plain) {
                return range.convertTo0to1(std::isnan(plain) ? fallback : plain);
            },
            [range, fallback](float, float, float plain) {
                return std::isnan(plain) ? fallback : range.snapToLegalValue(plain);
            });
        finite.interval = range.interval;
        finite.skew = range.skew;
        finite.symmetricSkew = range.symmetricSkew;
        return finite;
    }

    juce::NormalisableRange<float> finiteRange;
};

// A switch stores the normalised value it is given as it is, without its range: one that was
// given NaN takes its default, one given an infinity its nearer end, before the write returns.
class FiniteSwitch final : public FiniteParameter<juce::AudioParameterBool>
{
public:
    using FiniteParameter::FiniteParameter;

private:
    void valueChanged(bool) override
    {
        const float stored = asParameter().getValue();
        if (!std::isfinite(stored))
            asParameter().setValue(std::isnan(stored) ? asParameter().getDefaultValue()
                                                      : juce::jlimit(0.0f, 1.0f, stored));
    }
};
