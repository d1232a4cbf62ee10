#include "ui/editor/DesktopScale.h"

#include <algorithm>
#include <cmath>

namespace DesktopScale
{
float stepForDpi(double dpi)
{
    constexpr double dpiAtScaleOne = 96.0;
    constexpr double largestStep = 4.0;
    if (!std::isfinite(dpi))
        return 1.0f;
    const double quarters = std::round(4.0 * dpi / dpiAtScaleOne);
    return static_cast<float>(std::clamp(quarters / 4.0, 1.0, largestStep));
}

float fromSettings(const Settings& settings)
{
    float scale = 1.0f;
    if (settings.resourceDpi.has_value())
        scale = std::max(scale, stepForDpi(*settings.resourceDpi));
    if (settings.xsettingsDpi.has_value())
        scale = std::max(scale, stepForDpi(*settings.xsettingsDpi));
    // An integer factor already: the step of its dpi is the factor itself, capped the same way.
    if (settings.windowScalingFactor.has_value())
        scale = std::max(scale, stepForDpi(96.0 * *settings.windowScalingFactor));
    return scale;
}

std::optional<double> xftDpiIn(const juce::String& resources)
{
    for (const auto& line : juce::StringArray::fromLines(resources))
    {
        const auto name = line.upToFirstOccurrenceOf(":", false, false).trim();
        if (name != "Xft.dpi" || !line.containsChar(':'))
            continue;
        const auto value = line.fromFirstOccurrenceOf(":", false, false).trim();
        if (value.isEmpty() || !value.containsOnly("0123456789.")
            || value.indexOfChar('.') != value.lastIndexOfChar('.'))
            return std::nullopt;
        return value.getDoubleValue();
    }
    return std::nullopt;
}
} // namespace DesktopScale
