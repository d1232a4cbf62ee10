/*
 * Keeps a slider and a parameter in step both ways. The constructor gives the slider the
 * parameter's text conversions, default and a range whose mappings call the parameter's own, then
 * shows the current value and only after that starts listening. Slider moves come back through
 * sliderValueChanged, which writes inside the gesture a drag opened or, otherwise, as one gesture
 * of its own. showValue pushes the parameter's value to the slider, and its check stops that push
 * from being written back.
 */
#include "ui/controls/SliderParameterLink.h"

namespace
{
// One of the parameter's mappings as the slider calls it: with the start and end of the slider's
// range, which a slider may narrow.
template <typename Map>
auto overSliderRange(juce::NormalisableRange<float> range, Map map)
{
    // Mutable because each call overwrites the copied range's start and end with the ones the
    // slider passes before mapping, so a slider narrowed to 2..8 maps over 2..8 with the
    // parameter's skew and steps.
    return [range, map](double start, double end, double x) mutable {
        range.start = static_cast<float>(start);
        range.end = static_cast<float>(end);
        return static_cast<double>(map(range, static_cast<float>(x)));
    };
}
} // namespace

SliderParameterLink::SliderParameterLink(juce::RangedAudioParameter& p, juce::Slider& s)
    : ParameterLink(p),
      slider(s)
{
    // Typed text goes through the parameter's own parser to 0..1 and back out as a plain value,
    // which is the unit the slider holds.
    slider.valueFromTextFunction = [&param = parameter](const juce::String& text) {
        return static_cast<double>(param.convertFrom0to1(param.getValueForText(text)));
    };
    slider.textFromValueFunction = [&param = parameter](double value) {
        return param.getText(param.convertTo0to1(static_cast<float>(value)), 0);
    };
    slider.setDoubleClickReturnValue(true, parameter.convertFrom0to1(parameter.getDefaultValue()));

    // The parameter's own mapping (skew, snapping, steps) for the slider's whole range.
    const auto range = parameter.getNormalisableRange();
    juce::NormalisableRange<double> sliderRange {
        static_cast<double>(range.start), static_cast<double>(range.end),
        overSliderRange(range, [](const auto& r, float proportion) { return r.convertFrom0to1(proportion); }),
        overSliderRange(range, [](const auto& r, float value) { return r.convertTo0to1(value); }),
        overSliderRange(range, [](const auto& r, float value) { return r.snapToLegalValue(value); })
    };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange(sliderRange);
    // Clicked or tabbed to, the slider takes the keys: the arrows step it.
    slider.setWantsKeyboardFocus(true);

    follow();
    slider.valueChanged();
    // Added last, so the values set while building are not written back to the parameter.
    slider.addListener(this);
}

SliderParameterLink::SliderParameterLink(juce::AudioProcessorValueTreeState& tree,
                                         const juce::String& parameterId, juce::Slider& s)
    : SliderParameterLink(linkedParameter(tree, parameterId), s)
{
}

SliderParameterLink::~SliderParameterLink()
{
    slider.removeListener(this);
}

void SliderParameterLink::showValue()
{
    slider.setValue(parameter.convertFrom0to1(parameter.getValue()), juce::sendNotificationSync);
}

void SliderParameterLink::sliderValueChanged(juce::Slider*)
{
    // showValue sets the slider with a synchronous notification, which lands here; this check
    // returns before that value would be written back to the parameter.
    if (isShowingValue())
        return;
    const auto value = parameter.convertTo0to1(static_cast<float>(slider.getValue()));
    if (!dragging)
        writeAsGesture(value);
    else if (parameter.getValue() != value)
        parameter.setValueNotifyingHost(value);
}

void SliderParameterLink::sliderDragStarted(juce::Slider*)
{
    dragging = true;
    parameter.beginChangeGesture();
}

void SliderParameterLink::sliderDragEnded(juce::Slider*)
{
    dragging = false;
    parameter.endChangeGesture();
}
