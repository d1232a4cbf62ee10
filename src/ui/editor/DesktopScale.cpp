/*
 * Turns desktop dpi settings into a scale step, and finds Xft.dpi in the bytes of the X resource
 * database. stepForDpi rounds a dpi to the nearest quarter of 96 within 1..4, and fromSettings
 * keeps the largest step among the settings present. XftDpiSearch carries the unfinished line,
 * capped at 256 bytes, from one read to the next. endLine judges each line as its end arrives, and
 * dpi() judges the last one on a copy, so the search can still go on.
 */
#include "ui/editor/DesktopScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
// An `Xft.dpi` line is a few dozen bytes; a longer one holds no number a desktop sets.
constexpr std::size_t longestLineKept = 256;

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // The length runs from the first to the last non-blank byte: "  96 " gives "96".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Digits with at most one decimal point, and nothing else.
std::optional<double> decimalIn(std::string_view text)
{
    // A sign, an exponent, a space or a second point fails here: "96.0" passes, while "-96" and
    // "9.6.1" do not.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos
        || text.find('.') != text.rfind('.'))
        return std::nullopt;
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}
} // namespace

namespace DesktopScale
{
float stepForDpi(double dpi)
{
    constexpr double dpiAtScaleOne = 96.0;
    constexpr double largestStep = 4.0;
    if (!std::isfinite(dpi))
        return 1.0f;
    // E.g. 120 dpi gives 5 quarters, so 1.25; 100 dpi gives 4.17 quarters, rounded to 4, so 1.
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

bool XftDpiSearch::read(std::string_view bytes)
{
    while (!found && !bytes.empty())
    {
        const auto end = bytes.find_first_of("\r\n");
        const auto piece = bytes.substr(0, end);
        // Never negative: appends are capped, so line holds at most 256 bytes; once it is full,
        // room is 0 and any further byte only sets lineCut.
        const auto room = longestLineKept - line.size();
        line.append(piece.substr(0, room));
        lineCut = lineCut || piece.size() > room;
        if (end == std::string_view::npos)
            break;
        endLine();
        // Skips the line end; "\r\n" leaves an empty line between its two bytes, which endLine
        // passes over.
        bytes.remove_prefix(end + 1);
    }
    return !found;
}

std::optional<double> XftDpiSearch::dpi() const
{
    if (found)
        return value;
    auto lastLine = *this;
    lastLine.endLine();
    return lastLine.value;
}

void XftDpiSearch::endLine()
{
    const std::string_view text(line);
    const auto colon = text.find(':');
    if (colon != std::string_view::npos && trimmed(text.substr(0, colon)) == "Xft.dpi")
    {
        found = true;
        // A cut line still ends the search, but with no value: "Xft.dpi: 192" gives 192, and
        // "Xft.dpi: 96dpi" gives none.
        value = lineCut ? std::nullopt : decimalIn(trimmed(text.substr(colon + 1)));
    }
    line.clear();
    lineCut = false;
}

std::optional<double> xftDpiIn(std::string_view resources)
{
    XftDpiSearch search;
    search.read(resources);
    return search.dpi();
}
} // namespace DesktopScale
