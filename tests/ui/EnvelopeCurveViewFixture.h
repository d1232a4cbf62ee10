#pragma once

// A processor and the second envelope's curve view at 300 x 100, with the envelope's
// parameters read and written by field and the view's picture.

#include "core/PluginProcessor.h"
#include "ui/controls/EnvelopeCurveView.h"

#include <gtest/gtest.h>

// At 300 x 100 the handles sit at (69.36, 6), (132.72, 94 - 88 s) and (294, 94); the sustain
// segment ends at x 213.36.
// Times snap to whole milliseconds, so a normalised time reads back within 0.001.
class EnvelopeCurveViewTest : public ::testing::Test
{
protected:
    EnvelopeCurveViewTest() { view.setSize(300, 100); }

    float normalised(const char* suffix)
    {
        return processor.parameters.getParameter(view.paramID(suffix))->getValue();
    }

    void setPlain(const char* suffix, float plainValue)
    {
        processor.setParamNormalized(view.paramID(suffix), plainValue);
    }

    juce::Image render() { return view.createComponentSnapshot(view.getLocalBounds(), true, 1.0f); }

    QuarvoAudioProcessor processor;
    EnvelopeCurveView view { processor, 1 };
};
