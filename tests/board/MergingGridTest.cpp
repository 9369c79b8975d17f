/*
 * Checks the arithmetic of the merging grid: where each cell stands for a given number of cells,
 * which cell a point reaches, and how cells are added and looked up. The layout tests call a
 * static function and need no scene, while the Grid tests build a bare manager in an empty one.
 * Positions depend on the total number of cells, so they must be updated after cells are added.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "platform/SceneFixture.h"

namespace {

using platform::Vec3;

// Rows from the top, by number of cells.
struct Shape {
    int cells;
    // The lengths add up to the number of cells; the layout test checks that at the end of each
    // shape.
    std::vector<int> rows;
};
// Cells fill at most three rows, so the width is the count divided by three, rounded up: 7 cells
// need 3 columns and 13 need 5. Only the last row may be shorter.
const Shape SHAPES[] = {
    {1, {1}},        {2, {1, 1}},     {3, {1, 1, 1}},  {4, {2, 2}},    {5, {2, 2, 1}},
    {6, {2, 2, 2}},  {7, {3, 3, 1}},  {8, {3, 3, 2}},  {9, {3, 3, 3}}, {10, {4, 4, 2}},
    {11, {4, 4, 3}}, {12, {4, 4, 4}}, {13, {5, 5, 3}},
};

TEST(MergingGridLayout, RowsAreCentredAndCellsStandApart) {
    for (const Shape& shape : SHAPES) {
        const int rowCount = static_cast<int>(shape.rows.size());
        int index = 0;
        for (int row = 0; row < rowCount; ++row) {
            const int inRow = shape.rows[static_cast<size_t>(row)];
            for (int col = 0; col < inRow; ++col, ++index) {
                const Vec3 p = MergingManager::LayoutPosition(index, shape.cells);
                // Each row is centred on its own length in steps of 1.2: two cells stand at -0.6
                // and 0.6, a single one at 0.
                EXPECT_FLOAT_EQ(p.x, (col - (inRow - 1) * 0.5f) * 1.2f)
                    << shape.cells << " cells, cell " << index;
                // The sign is turned because rows count downwards while y grows upwards: three
                // rows stand at 1.2, 0 and -1.2.
                EXPECT_FLOAT_EQ(p.y, -(row - (rowCount - 1) * 0.5f) * 1.2f)
                    << shape.cells << " cells, cell " << index;
                EXPECT_EQ(p.z, 0);
            }
        }
        EXPECT_EQ(index, shape.cells);
    }
}

TEST(MergingGridLayout, KnownPositions) {
    const Vec3 four[] = {{-0.6f, 0.6f, 0}, {0.6f, 0.6f, 0}, {-0.6f, -0.6f, 0}, {0.6f, -0.6f, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(MergingManager::LayoutPosition(i, 4).x, four[i].x);
        EXPECT_FLOAT_EQ(MergingManager::LayoutPosition(i, 4).y, four[i].y);
    }
    EXPECT_FLOAT_EQ(MergingManager::LayoutPosition(4, 5).x, 0);
    EXPECT_FLOAT_EQ(MergingManager::LayoutPosition(4, 5).y, -1.2f);
    EXPECT_FLOAT_EQ(MergingManager::LayoutPosition(0, 5).y, 1.2f);
    // The last row of ten holds two cells, centred under rows of four rather than lined up with
    // their left edge at -1.8.
    EXPECT_FLOAT_EQ(MergingManager::LayoutPosition(8, 10).x, -0.6f);
    EXPECT_FLOAT_EQ(MergingManager::LayoutPosition(9, 10).x, 0.6f);
}

// A bare grid at the world origin, scale 1, outside the home scene.
class Grid : public ::testing::Test, protected SceneFixture {
  protected:
    // The scene belongs to the SceneFixture base, which is constructed before this member, so it
    // can be used here.
    MergingManager* grid = scene.Create<MergingManager>(nullptr);
    void Cells(int n) {
        for (int i = 0; i < n; ++i) grid->SpawnNewPlace();
        // Done once after the loop, since every position depends on the final count.
        grid->UpdatePlacePosition();
    }
};

TEST_F(Grid, ReachIsStrictlyUnderHalfAUnit) {
    Cells(1);  // one cell, at the origin
    EXPECT_EQ(grid->GetNearestPlace({0.49f, 0}), grid->places[0]);
    EXPECT_EQ(grid->GetNearestPlace({0, -0.49f}), grid->places[0]);
    // Exactly half a unit is already out of reach.
    EXPECT_EQ(grid->GetNearestPlace({0.5f, 0}), nullptr);
    EXPECT_EQ(grid->GetNearestPlace({3, 3}), nullptr);
}

TEST_F(Grid, AddingACellMovesTheOthersAndKeepsTheirOrder) {
    Cells(4);
    // A copy, because adding a cell changes the grid's own list.
    std::vector<MergingPlace*> before = grid->places;
    std::vector<Vec3> at;
    for (MergingPlace* p : before) at.push_back(p->localPosition);
    grid->SpawnNewPlace();
    grid->UpdatePlacePosition();
    ASSERT_EQ(grid->places.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid->places[static_cast<size_t>(i)], before[static_cast<size_t>(i)]);
        EXPECT_EQ(grid->places[static_cast<size_t>(i)]->GetPlaceIndex(), i);
        // Four cells make two rows at 0.6 and -0.6. The fifth starts a third row, which puts the
        // first two at 1.2 and 0, so each old cell rises by 0.6.
        EXPECT_FLOAT_EQ(grid->places[static_cast<size_t>(i)]->localPosition.y,
                        at[static_cast<size_t>(i)].y + 0.6f);
    }
}

TEST_F(Grid, LookupsPastTheEndAndOnAFullBoardFindNothing) {
    Cells(2);
    EXPECT_EQ(grid->GetPlace(2), nullptr);
    EXPECT_EQ(grid->GetPlace(-1), nullptr);
    EXPECT_EQ(grid->GetEmptyPlace(), grid->places[0]);
    // A plain object is enough: a cell with a child counts as taken, whatever the child is.
    for (MergingPlace* p : grid->places) scene.Create<platform::Object>(p, "piece");
    EXPECT_EQ(grid->GetEmptyPlace(), nullptr);
}

TEST_F(Grid, OpeningCratesOnABoardWithoutCratesDoesNothing) {
    Cells(4);
    grid->OpenMilitaryCrate();
    // Gives a delayed opening time to run before the cells are checked.
    Frames(300);
    for (MergingPlace* p : grid->places) EXPECT_TRUE(p->IsEmpty());
}

}  // namespace
