/*
 * Tests ModMatrix, a list of source-to-target routings with depths. toggleRouting,
 * setRoutingDepth, removeRouting and setSingleRouting edit the list, getRevision tells readers
 * whether it moved, and snapshotForBlock gives per-target terms for audio blocks. The tests read
 * the list back as Row values and compare whole vectors, so both content and order are checked.
 * The snapshot test also ties the matrix to four pairs of atomic route parameters, and the block's
 * snapshot must pick up changes to them without any edit call.
 */
#include "engine/ModMatrix.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <utility>

namespace
{
// A plain copy of one routing, so gtest can compare and print lists of them.
struct Row
{
    int source;
    const char* target;
    float depth;
    bool operator==(const Row& o) const
    {
        // target is wrapped in a juce::String so that two IDs compare by text rather than by
        // pointer.
        return source == o.source && juce::String(target) == o.target && depth == o.depth;
    }
};

// Copies getRoutings in list order; the order matters to every EXPECT_EQ on the result.
std::vector<Row> rowsOf(ModMatrix& matrix)
{
    std::vector<Row> rows;
    for (const auto& r : matrix.getRoutings())
        rows.push_back({ r.source, r.targetId.toRawUTF8(), r.depth });
    return rows;
}

// gtest finds this by argument-dependent lookup and uses it to print a Row in failure messages.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << "{" << row.source << ", " << row.target << ", " << row.depth << "}";
}
} // namespace

TEST(ModMatrixEdits, ToggleAddsThenRemovesExactlyThatRouting)
{
    ModMatrix matrix;
    matrix.toggleRouting(0, "filterACutoff", 0.5f);
    matrix.toggleRouting(1, "decay", -0.2f);

    // Same source to another target, and another source to this target, are left alone.
    EXPECT_TRUE(matrix.toggleRouting(0, "decay", 0.3f));
    EXPECT_EQ(
        rowsOf(matrix),
        (std::vector<Row> { { 0, "filterACutoff", 0.5f }, { 1, "decay", -0.2f }, { 0, "decay", 0.3f } }));

    // The match uses source and target only: the depth 0.3 differs from the stored 0.5, yet the
    // routing is removed and false is returned.
    EXPECT_FALSE(matrix.toggleRouting(0, "filterACutoff", 0.3f));
    EXPECT_EQ(rowsOf(matrix), (std::vector<Row> { { 1, "decay", -0.2f }, { 0, "decay", 0.3f } }));

    // Target IDs compare exactly; sources are stored as given.
    EXPECT_TRUE(matrix.toggleRouting(1, "Decay", 0.3f));
    EXPECT_TRUE(matrix.toggleRouting(7, "decay", 0.3f));
    // "Decay" and source 7 each count as new routings, so "decay" now has three.
    EXPECT_EQ(matrix.getRoutingsFor("decay").size(), 3u);
}

TEST(ModMatrixEdits, DepthAndRemovalFindTheirRoutingBySourceAndTarget)
{
    ModMatrix matrix;
    matrix.toggleRouting(1, "tune", 0.45f);
    matrix.toggleRouting(1, "volume", 0.1f);
    matrix.toggleRouting(2, "tune", 0.3f);

    EXPECT_TRUE(matrix.setRoutingDepth(1, "tune", -0.6f));
    // Depths are clamped: 4.0 is stored as 1.0, as the following row check shows.
    EXPECT_TRUE(matrix.setRoutingDepth(2, "tune", 4.0f));
    // There is no routing from source 3 to tune, so nothing changes and false comes back.
    EXPECT_FALSE(matrix.setRoutingDepth(3, "tune", 1.0f));
    EXPECT_EQ(rowsOf(matrix),
              (std::vector<Row> { { 1, "tune", -0.6f }, { 1, "volume", 0.1f }, { 2, "tune", 1.0f } }));

    EXPECT_TRUE(matrix.removeRouting(1, "tune"));
    // The second removal finds nothing and returns false.
    EXPECT_FALSE(matrix.removeRouting(1, "tune"));
    EXPECT_EQ(rowsOf(matrix), (std::vector<Row> { { 1, "volume", 0.1f }, { 2, "tune", 1.0f } }));
}

// Readers that keep a copy re-read only when the revision moved: every edit moves it, lookups and
// edits that find nothing to change do not.
TEST(ModMatrixEdits, EveryEditMovesTheRevisionAndNothingElseDoes)
{
    ModMatrix matrix;
    const std::pair<const char*, std::function<void()>> steps[] {
        { "toggle on", [&] { matrix.toggleRouting(0, "tune", 0.3f); } },
        { "depth", [&] { matrix.setRoutingDepth(0, "tune", 0.6f); } },
        { "toggle off", [&] { matrix.toggleRouting(0, "tune", 0.3f); } },
        { "single", [&] { matrix.setSingleRouting(1, "decay", 0.5f); } },
        { "single none", [&] { matrix.setSingleRouting(1, {}, 0.0f); } },
        { "remove",
          [&] {
              // Only this pair of calls as a whole is checked to move the revision; the toggle
              // alone would already move it.
              matrix.toggleRouting(2, "volume", 0.3f);
              matrix.removeRouting(2, "volume");
          } },
    };
    for (const auto& [name, edit] : steps)
    {
        const auto before = matrix.getRevision();
        edit();
        EXPECT_NE(matrix.getRevision(), before) << name;
    }

    const auto before = matrix.getRevision();
    matrix.getRoutingsFor("tune");
    matrix.getRoutings();
    // Calls that return false leave the revision unchanged, just like the lookups.
    EXPECT_FALSE(matrix.setRoutingDepth(3, "tune", 1.0f));
    EXPECT_FALSE(matrix.removeRouting(3, "tune"));
    EXPECT_EQ(matrix.getRevision(), before);
}

// What a block reads: after every edit, and after a route pair moved with no edit at all, the
// block's snapshot holds each target's routings of the list, in list order; a routing to something
// that is not a target stays in the list only.
TEST(ModMatrixSnapshot, TheBlockSeesEveryEditAndEveryMovedRoutePair)
{
    const juce::StringArray targets { "None", "tune", "decay", "volume" };
    // Four route parameter slots, each with a target and a depth, which the matrix reads through
    // the pointers stored in values.
    std::array<std::atomic<float>, 4> routeTarget {}, routeDepth {};
    RouteParameterValues values;
    for (size_t r = 0; r < 4; ++r)
    {
        values.target[r] = { &routeTarget[r], 0.0f };
        values.depth[r] = { &routeDepth[r], 0.0f };
    }
    ModMatrix matrix(targets);
    matrix.followRouteParameters(values);

    const auto expectBlockSeesTheList = [&](const char* step) {
        const auto& snapshot = matrix.snapshotForBlock();
        const auto list = matrix.getRoutings();
        // Index 0, "None", is never checked; each other target's terms must equal the list's
        // routings to it, in order.
        for (int t = 1; t < targets.size(); ++t)
        {
            std::vector<Row> expected, seen;
            for (const auto& r : list)
                if (r.targetId == targets[t])
                    expected.push_back({ r.source, targets[t].toRawUTF8(), r.depth });
            for (const auto& term : snapshot.termsFor(t))
                seen.push_back({ term.source, targets[t].toRawUTF8(), term.depth });
            EXPECT_EQ(seen, expected) << step;
        }
    };

    const std::pair<const char*, std::function<void()>> steps[] {
        { "toggle on", [&] { matrix.toggleRouting(0, "tune", 0.3f); } },
        { "another source", [&] { matrix.toggleRouting(1, "decay", 0.5f); } },
        { "a third", [&] { matrix.toggleRouting(2, "tune", -0.2f); } },
        { "depth", [&] { matrix.setRoutingDepth(0, "tune", 0.9f); } },
        { "remove the last", [&] { matrix.removeRouting(2, "tune"); } },
        { "not a target", [&] { matrix.toggleRouting(3, "waveform", 0.2f); } },
        { "remove", [&] { matrix.removeRouting(0, "tune"); } },
        { "toggle off the last", [&] { matrix.toggleRouting(3, "waveform", 0.3f); } },
        { "single", [&] { matrix.setSingleRouting(3, "volume", 0.4f); } },
        { "rebuild", [&] { matrix.rebuildFromRouteParameters(); } },
    };
    for (const auto& [name, edit] : steps)
    {
        edit();
        expectBlockSeesTheList(name);
    }

    // A moved pair replaces its source's routings in the block before anybody reads the list.
    matrix.toggleRouting(1, "tune", 0.6f);
    matrix.toggleRouting(2, "decay", 0.1f);
    // Route pair 1 now reads target 3.0, the index of "volume", and depth -0.7, without any edit
    // call.
    routeTarget[1] = 3.0f;
    routeDepth[1] = -0.7f;
    const auto& snapshot = matrix.snapshotForBlock();
    // Source 1's routing leaves tune and appears under volume, while decay keeps its routing from
    // source 2.
    ASSERT_EQ(snapshot.termsFor(3).count, 1);
    EXPECT_EQ(snapshot.termsFor(3).items[0].source, 1);
    EXPECT_EQ(snapshot.termsFor(3).items[0].depth, -0.7f);
    EXPECT_EQ(snapshot.termsFor(1).count, 0);
    EXPECT_EQ(snapshot.termsFor(2).count, 1);
    expectBlockSeesTheList("moved pair");
    // The moved routing lands at the end of the list, after the untouched one.
    EXPECT_EQ(rowsOf(matrix), (std::vector<Row> { { 2, "decay", 0.1f }, { 1, "volume", -0.7f } }));
}
