/*
 * Wraps the software renderer in a context type of its own and passes every drawing, clipping,
 * transform, font and state call straight to it, with arguments and results unchanged. No state is
 * kept in the wrapper: clip, origin, transform, fill, opacity and the saved-state stack all live
 * in the renderer, so pixels come out exactly as the renderer alone would draw them.
 */
#pragma once

// The framework's software renderer behind a context of another type. Everything drawn through
// it lands exactly as the renderer draws it, but the views' kept pictures cannot read its
// transform (see DevicePixelPlacement) and so paint directly: what a window paints through it is
// the truth that its kept pictures must match.

#include <juce_graphics/juce_graphics.h>

// Usable anywhere a LowLevelGraphicsContext is accepted; only its type differs from the
// renderer's.
class DirectPaintingContext : public juce::LowLevelGraphicsContext
{
public:
    // The renderer draws into the pixels of `target`, so whatever is painted through this context
    // ends up in that image.
    explicit DirectPaintingContext(const juce::Image& target)
        : renderer(target)
    {
    }

    // Answers as the renderer does, so callers that choose a path by device kind take the same one
    // they would take for the renderer.
    bool isVectorDevice() const override { return renderer.isVectorDevice(); }
    void setOrigin(juce::Point<int> origin) override { renderer.setOrigin(origin); }
    void addTransform(const juce::AffineTransform& t) override { renderer.addTransform(t); }
    // The scale comes from the renderer's current transform, so a scale added through addTransform
    // shows up here.
    float getPhysicalPixelScaleFactor() override { return renderer.getPhysicalPixelScaleFactor(); }
    bool clipToRectangle(const juce::Rectangle<int>& r) override { return renderer.clipToRectangle(r); }
    bool clipToRectangleList(const juce::RectangleList<int>& r) override
    {
        return renderer.clipToRectangleList(r);
    }
    void excludeClipRectangle(const juce::Rectangle<int>& r) override { renderer.excludeClipRectangle(r); }
    void clipToPath(const juce::Path& p, const juce::AffineTransform& t) override
    {
        renderer.clipToPath(p, t);
    }
    void clipToImageAlpha(const juce::Image& i, const juce::AffineTransform& t) override
    {
        renderer.clipToImageAlpha(i, t);
    }
    bool clipRegionIntersects(const juce::Rectangle<int>& r) override
    {
        return renderer.clipRegionIntersects(r);
    }
    juce::Rectangle<int> getClipBounds() const override { return renderer.getClipBounds(); }
    bool isClipEmpty() const override { return renderer.isClipEmpty(); }
    // Pushes onto the renderer's own state stack; each saveState must be matched by a
    // restoreState, as with any context.
    void saveState() override { renderer.saveState(); }
    void restoreState() override { renderer.restoreState(); }
    // Layers nest inside the renderer and must be closed by endTransparencyLayer, in the same
    // order they were opened.
    void beginTransparencyLayer(float opacity) override { renderer.beginTransparencyLayer(opacity); }
    void endTransparencyLayer() override { renderer.endTransparencyLayer(); }
    void setFill(const juce::FillType& fill) override { renderer.setFill(fill); }
    void setOpacity(float opacity) override { renderer.setOpacity(opacity); }
    void setInterpolationQuality(juce::Graphics::ResamplingQuality q) override
    {
        renderer.setInterpolationQuality(q);
    }
    void fillAll() override { renderer.fillAll(); }
    // `replace` is passed through unchanged, so the renderer decides whether to overwrite or
    // blend.
    void fillRect(const juce::Rectangle<int>& r, bool replace) override { renderer.fillRect(r, replace); }
    void fillRect(const juce::Rectangle<float>& r) override { renderer.fillRect(r); }
    void fillRectList(const juce::RectangleList<float>& r) override { renderer.fillRectList(r); }
    void fillPath(const juce::Path& p, const juce::AffineTransform& t) override { renderer.fillPath(p, t); }
    void drawImage(const juce::Image& i, const juce::AffineTransform& t) override
    {
        renderer.drawImage(i, t);
    }
    void drawLine(const juce::Line<float>& l) override { renderer.drawLine(l); }
    void setFont(const juce::Font& f) override { renderer.setFont(f); }
    // The reference points into the renderer, so it stays valid only as long as this context does.
    const juce::Font& getFont() override { return renderer.getFont(); }
    void drawGlyph(int glyph, const juce::AffineTransform& t) override { renderer.drawGlyph(glyph, t); }
    bool drawTextLayout(const juce::AttributedString& s, const juce::Rectangle<float>& r) override
    {
        return renderer.drawTextLayout(s, r);
    }

private:
    // The only member; every override above reads or changes it and nothing else.
    juce::LowLevelGraphicsSoftwareRenderer renderer;
};
