#pragma once

// One plug-in view as a VST3 host shows it on Linux: a top-level X window of the host's own
// connection, with the plug-in's view made inside it (PluginViewHost, as the framework's wrapper
// makes it inside the window passed to IPlugView::attached). The host moves, hides, shows,
// re-parents and destroys its window through its own connection, behind the plug-in's back, as a
// real host (and its window manager) does. Message thread.

#include "support/PluginViewHost.h"
#include "support/XlibAtRunTime.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// What the server shows of `window` (`width` x `height` from its top left), read back through
// the host's connection.
inline juce::Image pictureOnScreen(const XlibAtRunTime& x, unsigned long window, int width, int height)
{
    const auto read = x.picture(window, width, height);
    juce::Image image(juce::Image::RGB, juce::jmax(1, read.width), juce::jmax(1, read.height), true);
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < read.height; ++y)
        for (int px = 0; px < read.width; ++px)
            pixels.setPixelColour(
                px, y, juce::Colour(0xff000000u | read.pixels[static_cast<size_t>(y * read.width + px)]));
    return image;
}

class HostWindow
{
public:
    // A window at `topLeft` on the screen, as large as the editor, shown, holding the editor.
    HostWindow(const XlibAtRunTime& hostConnection, juce::AudioProcessorEditor& editor,
               juce::Point<int> topLeft)
        : x(hostConnection),
          window(x.newWindow(topLeft.x, topLeft.y, static_cast<unsigned>(juce::jmax(1, editor.getWidth())),
                             static_cast<unsigned>(juce::jmax(1, editor.getHeight()))))
    {
        x.map(window);
        screenTopLeft = topLeft;
        view = std::make_unique<PluginViewHost>(editor, window);
    }

    // Removes the view (IPlugView::removed), then destroys the window, unless either happened.
    ~HostWindow()
    {
        removeView();
        destroyWindow();
    }

    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    unsigned long nativeWindow() const { return window; }

    // The windows that lie in the host's window, as the host can ask the server: from the view's
    // making on, the one the plug-in made in it.
    std::vector<unsigned long> windowsInIt() const
    {
        return window != 0 ? x.children(window) : std::vector<unsigned long> {};
    }

    // Passes the keyboard focus on to what lies in the host's window, as a host does when the user
    // goes back to the plug-in.
    void focusWhatLiesInIt() const
    {
        for (const auto w : windowsInIt())
            x.focus(w);
    }

    // Unmaps or maps what lies in the host's window, as an XEmbed socket hides and shows the
    // window it embeds.
    void hideWhatLiesInIt() const
    {
        for (const auto w : windowsInIt())
            x.unmap(w);
    }
    void showWhatLiesInIt() const
    {
        for (const auto w : windowsInIt())
            x.map(w);
    }

    PluginViewHost& getView() const { return *view; }

    // Where a point of a component inside the view lies on the screen, from where the host put its
    // window (the view sits at its top left) and the framework's layout alone.
    juce::Point<int> onScreen(juce::Component& c, juce::Point<float> local) const
    {
        return screenTopLeft + view->getLocalPoint(&c, local).roundToInt();
    }

    // Moves the window (its frame, when it has one) to `topLeft` on the screen.
    void moveTo(juce::Point<int> topLeft)
    {
        x.move(outermost(), topLeft.x, topLeft.y);
        screenTopLeft = frame != 0 ? topLeft + frameOffset : topLeft;
    }

    // What a host does when the view asks for another size (IPlugFrame::resizeView): its window
    // takes the view's size.
    void fitToView() const
    {
        x.resize(window, static_cast<unsigned>(juce::jmax(1, view->getWidth())),
                 static_cast<unsigned>(juce::jmax(1, view->getHeight())));
    }

    // What the server shows of the view, read back from it.
    juce::Image shownOnScreen() const
    {
        return pictureOnScreen(x, window, view->getWidth(), view->getHeight());
    }

    void hide() const { x.unmap(outermost()); }
    void show() const { x.map(outermost()); }
    void raise() const { x.raise(outermost()); }

    // What a window manager does to a window it starts managing: puts it in a frame of its own
    // (with a border and a title bar's height above it), at `topLeft` on the screen. A frame
    // already there is destroyed once the window has moved to the new one.
    void putInNewFrame(juce::Point<int> topLeft)
    {
        const auto old = frame;
        frame = x.newWindow(topLeft.x, topLeft.y, static_cast<unsigned>(view->getWidth() + 2 * frameOffset.x),
                            static_cast<unsigned>(view->getHeight() + frameOffset.y + frameOffset.x));
        x.reparent(window, frame, frameOffset.x, frameOffset.y);
        x.map(frame);
        screenTopLeft = topLeft + frameOffset;
        if (old != 0)
            x.destroy(old);
    }

    // Back on the root, where it was on the screen; the frame goes.
    void leaveFrame()
    {
        if (frame == 0)
            return;
        x.reparent(window, x.root(), screenTopLeft.x, screenTopLeft.y);
        x.map(window);
        x.destroy(frame);
        frame = 0;
    }

    // IPlugView::removed: the view (and the plug-in's window in it) goes, the host's window stays.
    void removeView() { view.reset(); }

    // The host destroys its window (the frame too), with or without the view still in it.
    void destroyWindow()
    {
        if (frame != 0)
            x.destroy(frame);
        else if (window != 0)
            x.destroy(window);
        frame = 0;
        window = 0;
    }

private:
    static constexpr juce::Point<int> frameOffset { 4, 24 };

    unsigned long outermost() const { return frame != 0 ? frame : window; }

    const XlibAtRunTime& x;
    unsigned long window = 0;
    unsigned long frame = 0;
    juce::Point<int> screenTopLeft;
    std::unique_ptr<PluginViewHost> view;
};
