#pragma once

// A processor and the first LFO's breakpoint editor at its own size, with the breakpoints read
// and written by slot and field, the editor's pixel mapping and the shape it draws.

#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "support/ProcessorHelpers.h"
#include "ui/controls/BreakpointEditor.h"
#include "ui/controls/BreakpointPlot.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

class BreakpointEditorTest : public ::testing::Test
{
protected:
    BreakpointEditorTest() { editor.setSize(340, 170); }

    juce::String id(int slot, const char* suffix) const { return editor.paramID(slot, suffix); }
    float value(int slot, const char* suffix) { return testing_support::plain(processor, id(slot, suffix)); }

    void setSlot(int slot, float x, float y, float curve = 0.0f, bool active = true)
    {
        processor.setParamNormalized(id(slot, LfoPointField::x), x);
        processor.setParamNormalized(id(slot, LfoPointField::y), y);
        processor.setParamNormalized(id(slot, LfoPointField::curve), curve);
        processor.setParamNormalized(id(slot, LfoPointField::active), active ? 1.0f : 0.0f);
    }

    // Only the given slots active, at the given places.
    void useOnly(std::initializer_list<std::pair<int, juce::Point<float>>> slots)
    {
        for (int slot = 0; slot < 16; ++slot)
            processor.setParamNormalized(id(slot, LfoPointField::active), 0.0f);
        for (const auto& [slot, at] : slots)
            setSlot(slot, at.x, at.y);
    }

    juce::Point<float> pixelOf(float x, float y) const
    {
        return BreakpointPlot::forSize(editor.getWidth(), editor.getHeight()).toPixel(x, y);
    }

    float shapeAt(float phase) const { return editor.evaluateAtPhase(editor.getSortedActiveSlots(), phase); }

    // The editor's own writes of a breakpoint's position, which its gestures use.
    void writeX(int slot, float x) { editor.setX(slot, x); }
    void writeY(int slot, float y) { editor.setY(slot, y); }

    QuarvoAudioProcessor processor;
    BreakpointEditor editor { processor, 0 };
};
