#pragma once
// The merge board: the grid of cells, laid out in centred rows of up to five.
// Cells are only ever appended, so a cell's index (what the saved board
// stores) never changes for the life of the board.
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class MergingPlace;
class Weapon;

class MergingManager : public platform::Object {
  public:
    static constexpr float CELL_SPACING = 1.2f;  // local units between neighbouring cells
    static constexpr float CELL_REACH = 0.5f;    // world units: a point closer than this is on the cell

    MergingManager() : Object("board") {}

    std::vector<MergingPlace*> places;  // owned by the scene as children of this grid
    // Makes one new cell under the grid.
    std::function<MergingPlace*(MergingManager& grid)> placeTemplate;

    void SpawnPlaces();
    void SpawnNewPlace();
    void UpdatePlacePosition();
    MergingPlace* GetPlace(int index) const;
    MergingPlace* GetEmptyPlace() const;
    MergingPlace* GetNearestPlace(platform::Vec2 position) const;
    void CheckAvailableMatches(int level, bool isBroken, const Weapon* weapon);
    void DisablePlaceHighlights();
    void OpenMilitaryCrate();

    // Local position of cell `index` on a board of `count` cells.
    static platform::Vec3 LayoutPosition(int index, int count);

    void OnCreated() override;
};
