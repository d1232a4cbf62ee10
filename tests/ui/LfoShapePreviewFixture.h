#pragma once

// A processor and one LFO shape preview (the second LFO's) at a size with round numbers, with
// the waveform written as a host writes it and the picture read back by colour.

#include "TestImages.h"
#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "ui/controls/LfoShapePreview.h"

#include <gtest/gtest.h>

#include <vector>

// At 268 x 112 the curve spans x 6..262 and a value v sits on row 56 - 48 v.
class LfoShapePreviewTest : public ::testing::Test
{
protected:
    LfoShapePreviewTest()
    {
        preview.setSize(268, 112);
        processor.uiLfoPhase[1].store(0.999f); // the dot out of the way, at the right edge
    }

    juce::Image renderWaveform(int waveform)
    {
        processor.setParamNormalized(ParamIdBuilder::lfo(1, LfoField::waveform),
                                     static_cast<float>(waveform));
        return preview.createComponentSnapshot(preview.getLocalBounds(), true, 1.0f);
    }

    // Rows of one pixel column drawn in a colour (near enough to allow for edge blending).
    static std::vector<int> rowsIn(const juce::Image& image, int x, juce::Colour colour)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            if (TestImages::channelDistance(image.getPixelAt(x, y), colour) < 24)
                rows.push_back(y);
        return rows;
    }

    static bool anyPixelIn(const juce::Image& image, juce::Colour colour)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (!rowsIn(image, x, colour).empty())
                return true;
        return false;
    }

    QuarvoAudioProcessor processor;
    LfoShapePreview preview { processor, 1 };
};
