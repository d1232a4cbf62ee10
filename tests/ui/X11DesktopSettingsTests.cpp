// The desktop's Xft.dpi as the window reads it from the X server: the resource database's bytes,
// whatever else they hold and however long the database, in pieces up to the line. The database
// belongs to the whole screen, which this program keeps to itself (support/DisplayOfItsOwn.h).

#include "ui/editor/x11/X11DesktopSettings.h"

#include "support/XftDpiResource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(X11DesktopSettings, ReadsXftDpiFromAnyResourceDatabaseTheServerHolds)
{
    // Lines of a user's terminal key bindings, Latin-1 bytes among them, to 3 MiB.
    std::string filler;
    for (int i = 0; filler.size() < (3u << 20); ++i)
        filler += "URxvt.keysym.M-\xe4" + std::to_string(i)
                  + ":\tcommand:\\033]710;xft:Terminus:pixelsize=14\\007\n";
    // Beyond the most that is read.
    std::string overlong;
    while (overlong.size() <= (4u << 20))
        overlong += filler;

    const struct
    {
        const char* what;
        std::string database;
        std::optional<double> dpi;
    } cases[] {
        { "a Latin-1 byte on another line",
          "URxvt.keysym.M-\xe4:\tcommand:\\033]710;xft:Mono\\007\nXft.dpi:\t192\n", 192.0 },
        { "the line first in a large database", "Xft.dpi:\t192\n" + filler, 192.0 },
        { "the line last in a large database", filler + "Xft.dpi:\t192\n", 192.0 },
        { "the line first in a database longer than is read", "Xft.dpi:\t144\n" + overlong, 144.0 },
        { "a malformed value", filler + "Xft.dpi:\t19x2\n", std::nullopt },
        { "no line", filler, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const XftDpiResource resource(c.database);
        ASSERT_TRUE(resource.set());
        EXPECT_EQ(readX11DesktopSettings().resourceDpi, c.dpi) << c.what;
    }
    EXPECT_EQ(readX11DesktopSettings().resourceDpi, std::nullopt) << "with no database";
}
