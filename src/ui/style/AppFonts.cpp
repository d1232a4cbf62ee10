/*
 * Serves fonts from one embedded condensed face, parsed once per process by a singleton made on
 * first call to either function, which also derives a synthetic bold from it. Both functions scale
 * the shared face to the asked height, and fall back to the default font when the face could not
 * be parsed.
 */
#include "ui/style/AppFonts.h"

#include "ui/style/SyntheticBoldTypeface.h"

#include <BinaryData.h>

namespace
{
// The embedded faces, made on first use and kept until the GUI support shuts down.
class EmbeddedTypefaces : private juce::DeletedAtShutdown
{
public:
    EmbeddedTypefaces()
        : condensed(juce::Typeface::createSystemTypefaceFor(
            BinaryData::RobotoCondensedVariable_ttf,
            static_cast<size_t>(BinaryData::RobotoCondensedVariable_ttfSize)))
    {
        // A failed parse leaves both faces null, and each caller then gets the default font.
        if (condensed != nullptr)
            condensedBold = new SyntheticBoldTypeface(condensed);
    }

    ~EmbeddedTypefaces() override
    {
        // Unregisters first, so a call made during teardown builds a fresh instance instead of
        // reaching this one.
        clearSingletonInstance();
        condensedBold = nullptr;
        condensed = nullptr;
    }

    juce::Typeface::Ptr condensed;
    juce::Typeface::Ptr condensedBold;

    JUCE_DECLARE_SINGLETON(EmbeddedTypefaces, false)
};

JUCE_IMPLEMENT_SINGLETON(EmbeddedTypefaces)

juce::Font fontOf(const juce::Typeface::Ptr& face, float height)
{
    if (face == nullptr)
        return juce::Font(height);
    return juce::Font(face).withHeight(height);
}
} // namespace

namespace AppFonts
{
juce::Font ui(float height)
{
    return fontOf(EmbeddedTypefaces::getInstance()->condensed, height);
}

juce::Font heading(float height)
{
    return fontOf(EmbeddedTypefaces::getInstance()->condensedBold, height);
}
} // namespace AppFonts
