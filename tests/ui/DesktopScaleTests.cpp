/*
 * Checks how DesktopScale turns desktop settings into a window scale. stepForDpi snaps a dpi to a
 * quarter step, and fromSettings picks the largest scale among the settings. xftDpiIn reads the
 * first Xft.dpi line of a whole resource database. XftDpiSearch reads the same database in pieces:
 * read returns false once no further piece is needed, and dpi() then gives the result. The same
 * resourceDatabases table drives both the whole-string test and the piecewise test, so the two
 * ways must agree on every case.
 */
#include "ui/editor/DesktopScale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

// The cases put one unit at 96 dpi and take the nearer quarter. For example, 107 / 96 ≈ 1.115 lies
// closer to 1.0 than to 1.25, while 109 / 96 ≈ 1.135 goes to 1.25. Zero, negative, NaN and
// infinite dpi fall back to 1; very large values stop at 4.
TEST(DesktopScale, RoundsADpiToTheNearestQuarterStepFromOneToFour)
{
    const struct
    {
        double dpi;
        float step;
    } cases[] {
        { 96.0, 1.0f },
        { 120.0, 1.25f },
        { 144.0, 1.5f },
        { 168.0, 1.75f },
        { 192.0, 2.0f },
        { 288.0, 3.0f },
        { 384.0, 4.0f },
        { 107.0, 1.0f },
        { 109.0, 1.25f },
        { 139.0, 1.5f },
        { 200.0, 2.0f },
        { 72.0, 1.0f },
        { 0.0, 1.0f },
        { -192.0, 1.0f },
        { 1.0e9, 4.0f },
        { std::numeric_limits<double>::quiet_NaN(), 1.0f },
        { std::numeric_limits<double>::infinity(), 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopScale::stepForDpi(c.dpi), c.step) << c.dpi << " dpi";
}

// The KDE case shows a dpi of 144 (1.5) winning over an integer factor of 1. Factors are capped at
// 4, and a negative factor counts as nothing set.
TEST(DesktopScale, TakesTheLargestScaleAnySettingAsksFor)
{
    using Settings = DesktopScale::Settings;
    const struct
    {
        const char* what;
        Settings settings;
        float scale;
    } cases[] {
        { "nothing set", {}, 1.0f },
        { "Xft.dpi 144 alone", { 144.0, {}, {} }, 1.5f },
        { "Xft.dpi 192 alone", { 192.0, {}, {} }, 2.0f },
        { "GNOME at 200 %", { {}, 192.0, 2 }, 2.0f },
        { "KDE at 150 %: the integer factor says 1", { 144.0, 144.0, 1 }, 1.5f },
        { "a window scaling factor alone", { {}, {}, 2 }, 2.0f },
        { "the XSETTINGS dpi unset (-1)", { {}, -1.0 / 1024.0, {} }, 1.0f },
        { "a resource above a settings daemon at 100 %", { 192.0, 96.0, 1 }, 2.0f },
        { "a nonsense factor", { {}, {}, -3 }, 1.0f },
        { "a huge factor", { {}, {}, 1000000 }, 4.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopScale::fromSettings(c.settings), c.scale) << c.what;
}

namespace
{
using namespace std::string_view_literals;

// The database's bytes as `xrdb` stores them (type STRING, Latin-1): the first `Xft.dpi` line
// decides, whatever the other lines hold.
const struct
{
    const char* what;
    std::string_view resources;
    std::optional<double> dpi;
} resourceDatabases[] {
    { "the line alone", "Xft.dpi:\t192\n", 192.0 },
    { "among others", "*customization:\t-color\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144.0 },
    { "a fraction, no line end", "Xft.dpi: 120.5", 120.5 },
    { "blanks and CR LF", "  Xft.dpi  :  96  \r\n", 96.0 },
    { "a Latin-1 byte on another line",
      "URxvt.keysym.M-\xe4:\tcommand:\\033]710;xft:Mono\\007\nXft.dpi:\t192\n", 192.0 },
    { "Latin-1 bytes after it", "Xft.dpi:\t192\nURxvt.font:\txft:Bitstream Vera Sans Mono:\xe9\xff\n",
      192.0 },
    { "a NUL byte before it", "xterm*title:\0x\nXft.dpi:\t144\n"sv, 144.0 },
    { "empty", "", std::nullopt },
    { "no such line", "Xft.antialias:\t1\n", std::nullopt },
    { "a longer name", "Xft.dpix:\t192\n", std::nullopt },
    { "a class-qualified name", "XTerm*Xft.dpi:\t192\n", std::nullopt },
    { "a word", "Xft.dpi:\tlarge\n", std::nullopt },
    { "two points", "Xft.dpi:\t1.2.3\n", std::nullopt },
    { "a point alone", "Xft.dpi:\t.\n", std::nullopt },
    { "no value", "Xft.dpi:\n", std::nullopt },
    { "no colon", "Xft.dpi\t192\n", std::nullopt },
    { "a Latin-1 byte in the value", "Xft.dpi:\t192\xa0\n", std::nullopt },
    { "a malformed first line before a good one", "Xft.dpi:\tbig\nXft.dpi:\t192\n", std::nullopt },
};
} // namespace

TEST(DesktopScale, FindsTheXftDpiLineInTheResourceDatabase)
{
    for (const auto& c : resourceDatabases)
        EXPECT_EQ(DesktopScale::xftDpiIn(c.resources), c.dpi) << c.what;
}

// The database comes from the X server in pieces: a piece may end anywhere, inside the line too.
TEST(DesktopScale, FindsTheSameLineWhereverThePiecesOfTheDatabaseEnd)
{
    for (const auto& c : resourceDatabases)
        for (size_t pieceLength = 1; pieceLength <= c.resources.size(); ++pieceLength)
        {
            DesktopScale::XftDpiSearch search;
            // Feeds consecutive pieces until read reports it is done or the data runs out. substr
            // shortens the last piece. An empty database runs no lengths at all, so only the
            // whole-string test covers it.
            for (size_t start = 0;
                 start < c.resources.size() && search.read(c.resources.substr(start, pieceLength));
                 start += pieceLength)
            {
            }
            EXPECT_EQ(search.dpi(), c.dpi) << c.what << ", pieces of " << pieceLength;
        }
}

// A database of megabytes (a user's resource files with every terminal's key bindings, Latin-1
// bytes among them), read in pieces as the server sends them: the line is found first or last,
// and the reading stops with the piece that holds it.
TEST(DesktopScale, FindsTheLineFirstOrLastInALargeDatabaseAndStopsThere)
{
    std::string filler;
    // Grows the filler past 3 MiB (3u << 20 = 3,145,728 bytes). Each filler line carries a Latin-1
    // byte and a distinct number.
    for (int i = 0; filler.size() < (3u << 20); ++i)
        filler += "URxvt.keysym.M-\xe4" + std::to_string(i)
                  + ":\tcommand:\\033]710;xft:Terminus:pixelsize=14\\007\n";
    constexpr size_t pieceLength = 64 * 1024;
    const struct
    {
        const char* what;
        std::string resources;
        // The expected count is the ceiling of the total length over the 64 KiB piece length. The
        // Xft.dpi line is 13 bytes, or 12 without its line end. "first" needs one piece, since the
        // line sits inside the first piece.
        size_t piecesToRead;
    } cases[] {
        { "first", "Xft.dpi:\t192\n" + filler, 1 },
        { "last", filler + "Xft.dpi:\t192\n", (filler.size() + 13 + pieceLength - 1) / pieceLength },
        { "last, without a line end", filler + "Xft.dpi:\t192",
          (filler.size() + 12 + pieceLength - 1) / pieceLength },
    };
    for (const auto& c : cases)
    {
        DesktopScale::XftDpiSearch search;
        const std::string_view resources(c.resources);
        size_t piecesRead = 0;
        for (size_t start = 0; start < resources.size(); start += pieceLength)
        {
            // The count is taken before read, so it includes the piece whose read returns false.
            // The piece that holds the line is therefore the last one counted.
            ++piecesRead;
            if (!search.read(resources.substr(start, pieceLength)))
                break;
        }
        EXPECT_EQ(search.dpi(), 192.0) << c.what;
        EXPECT_EQ(piecesRead, c.piecesToRead) << c.what;
    }
}
