#include "engine/ModMatrix.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{
struct Row
{
    int source;
    const char* target;
    float depth;
    bool operator==(const Row& o) const
    {
        return source == o.source && juce::String(target) == o.target && depth == o.depth;
    }
};

std::vector<Row> rowsOf(const ModMatrix& matrix)
{
    std::vector<Row> rows;
    for (const auto& r : matrix.routings)
        rows.push_back({ r.source, r.targetId.toRawUTF8(), r.depth });
    return rows;
}

void PrintTo(const Row& row, std::ostream* os)
{
    *os << "{" << row.source << ", " << row.target << ", " << row.depth << "}";
}
} // namespace

TEST(ModMatrixEdits, ToggleAddsThenRemovesExactlyThatRouting)
{
    ModMatrix matrix;
    matrix.routings = { { 0, "filterACutoff", 0.5f }, { 1, "decay", -0.2f } };

    // Same source to another target, and another source to this target, are left alone.
    EXPECT_TRUE(matrix.toggleRouting(0, "decay", 0.3f));
    EXPECT_EQ(
        rowsOf(matrix),
        (std::vector<Row> { { 0, "filterACutoff", 0.5f }, { 1, "decay", -0.2f }, { 0, "decay", 0.3f } }));

    EXPECT_FALSE(matrix.toggleRouting(0, "filterACutoff", 0.3f));
    EXPECT_EQ(rowsOf(matrix), (std::vector<Row> { { 1, "decay", -0.2f }, { 0, "decay", 0.3f } }));

    // Target IDs compare exactly; sources are stored as given.
    EXPECT_TRUE(matrix.toggleRouting(1, "Decay", 0.3f));
    EXPECT_TRUE(matrix.toggleRouting(7, "decay", 0.3f));
    EXPECT_EQ(matrix.getRoutingsFor("decay").size(), 3u);
}

TEST(ModMatrixEdits, DepthAndRemovalFindTheirRoutingBySourceAndTarget)
{
    ModMatrix matrix;
    matrix.routings = { { 1, "tune", 0.45f }, { 1, "volume", 0.1f }, { 2, "tune", 0.3f } };

    EXPECT_TRUE(matrix.setRoutingDepth(1, "tune", -0.6f));
    EXPECT_TRUE(matrix.setRoutingDepth(2, "tune", 4.0f));
    EXPECT_FALSE(matrix.setRoutingDepth(3, "tune", 1.0f));
    EXPECT_EQ(rowsOf(matrix),
              (std::vector<Row> { { 1, "tune", -0.6f }, { 1, "volume", 0.1f }, { 2, "tune", 1.0f } }));

    EXPECT_TRUE(matrix.removeRouting(1, "tune"));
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
    matrix.forEachRoutingFor("tune", [](const ModRouting&) {});
    EXPECT_FALSE(matrix.setRoutingDepth(3, "tune", 1.0f));
    EXPECT_FALSE(matrix.removeRouting(3, "tune"));
    EXPECT_EQ(matrix.getRevision(), before);
}
