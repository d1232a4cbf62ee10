#pragma once

// The view a VST3 host shows the plug-in window in, built as the framework's VST3 wrapper builds
// it on Linux (juce_VST3_Wrapper.cpp, its content wrapper): a window on the desktop holding the
// editor at its top left, as large as the editor after the editor's transform, in device pixels.
// It passes the host's scale as the wrapper does: 1 as the view opens, before the host has said
// anything; later the host's scale through the editor's setScaleFactor, after which the editor is
// put back to the size it had in its own pixels. Whenever the editor resizes itself, the view
// follows. Mouse input goes through the view's peer, as the window system delivers it.
//
// Given a host's X window, the view is made inside it, as the wrapper makes it inside the window
// a VST3 host passes to IPlugView::attached; without one, it is a window of its own on the
// desktop.

#include <juce_audio_processors/juce_audio_processors.h>

class PluginViewHost : public juce::Component
{
public:
    explicit PluginViewHost(juce::AudioProcessorEditor& editorToShow, unsigned long hostWindow = 0)
        : editor(editorToShow)
    {
        setOpaque(true);
        editor.setScaleFactor(1.0f);
        addAndMakeVisible(editor);
        editor.setTopLeftPosition(0, 0);
        followEditor();
        addToDesktop(0, reinterpret_cast<void*>(hostWindow));
        setTopLeftPosition(0, 0);
        setVisible(true);
    }

    ~PluginViewHost() override
    {
        removeFromDesktop();
        removeChildComponent(&editor);
    }

    PluginViewHost(const PluginViewHost&) = delete;
    PluginViewHost& operator=(const PluginViewHost&) = delete;

    // What IPlugViewContentScaleSupport::setContentScaleFactor does in the wrapper.
    void setContentScaleFactor(float scale)
    {
        const auto sizeInEditorPixels = editor.getLocalArea(this, editorArea());
        {
            const juce::ScopedValueSetter<bool> resizing(resizingEditor, true);
            editor.setScaleFactor(scale);
            editor.setBounds(sizeInEditorPixels.withPosition(0, 0));
        }
        followEditor();
    }

    // A click of the left button at `position`, in the view's (device) pixels.
    void click(juce::Point<float> position)
    {
        send(position, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        send(position, juce::ModifierKeys());
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    void childBoundsChanged(juce::Component*) override
    {
        if (!resizingEditor)
            followEditor();
    }

private:
    juce::Rectangle<int> editorArea() const { return getLocalArea(&editor, editor.getLocalBounds()); }

    void followEditor() { setSize(editorArea().getWidth(), editorArea().getHeight()); }

    void send(juce::Point<float> position, juce::ModifierKeys mods)
    {
        if (auto* peer = getPeer())
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                   juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation,
                                   juce::Time::currentTimeMillis());
    }

    juce::AudioProcessorEditor& editor;
    bool resizingEditor = false;
};
