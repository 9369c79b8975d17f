/*
 * Builds the board's cells, positions them and answers which cell is free, near a point or a match
 * for a weapon. SpawnNewPlace appends a cell at the grid's origin, so UpdatePlacePosition has to
 * follow it, once after a whole batch is enough. Spawner looks for room through GetEmptyPlace,
 * while Weapon finds its drop target through GetNearestPlace and turns the highlights on at lift
 * and off at release.
 */
#include "board/MergingManager.h"

#include <nlohmann/json.hpp>

#include "board/MergingPlace.h"
#include "board/MilitaryCrate.h"
#include "board/Weapon.h"
#include "economy/LevelUpBonus.h"
#include "platform/Scene.h"
#include "store/Utils.h"

void MergingManager::OnCreated() {
    LevelUpBonus::onPlaceWon.Add(*this, [this] {
        SpawnNewPlace();
        UpdatePlacePosition();
    });
    GetScene().Dump().Add(*this, "cells", [this] {
        nlohmann::json cells = nlohmann::json::array();
        for (size_t i = 0; i < places.size(); ++i) {
            nlohmann::json piece = nullptr;
            // A cell with neither piece still gets an entry, with a null piece.
            if (Weapon* weapon = places[i]->GetWeapon()) {
                piece = weapon->Describe();
            } else if (MilitaryCrate* crate = places[i]->GetCrate()) {
                piece = crate->Describe();
            }
            cells.push_back({{"index", i}, {"piece", piece}});
        }
        return cells;
    });
}

void MergingManager::SpawnPlaces() {
    const int count = Dravik::Utils::GetNumOfPlaces();
    for (int i = 0; i < count; ++i) SpawnNewPlace();
    UpdatePlacePosition();
}

void MergingManager::SpawnNewPlace() {
    MergingPlace* place = placeTemplate ? placeTemplate(*this) : GetScene().Create<MergingPlace>(this);
    if (!place) return;
    // LayoutPosition gives positions local to the grid, so a cell made under another parent would
    // land elsewhere.
    if (place->Parent() != this) place->SetParent(this);
    place->localPosition = {0, 0, 0};
    place->localRotation = 0;
    place->localScale = {1, 1, 1};
    place->SetName("cell:" + std::to_string(places.size()));
    places.push_back(place);
}

platform::Vec3 MergingManager::LayoutPosition(int index, int count) {
    if (count <= 0 || index < 0 || index >= count) return {};
    // Rounds count / 3 up, which keeps the board to three rows at most. With 7 cells, perRow is 3,
    // rows is 3 and the last row holds one cell: index 6 gets x = 0 and y = -1.2.
    const int perRow = (count - 1) / 3 + 1;
    const int rows = (count + perRow - 1) / perRow;
    const int row = index / perRow;
    const int column = index % perRow;
    const int inLastRow = count % perRow == 0 ? perRow : count % perRow;
    const int inRow = row == rows - 1 ? inLastRow : perRow;
    const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * CELL_SPACING;
    const float y = -(static_cast<float>(row) - static_cast<float>(rows - 1) * 0.5f) * CELL_SPACING;
    return {x, y, 0};
}

void MergingManager::UpdatePlacePosition() {
    const int count = static_cast<int>(places.size());
    for (int i = 0; i < count; ++i) places[static_cast<size_t>(i)]->localPosition = LayoutPosition(i, count);
}

MergingPlace* MergingManager::GetPlace(int index) const {
    if (index < 0 || index >= static_cast<int>(places.size())) return nullptr;
    return places[static_cast<size_t>(index)];
}

MergingPlace* MergingManager::GetEmptyPlace() const {
    for (MergingPlace* place : places) {
        if (place->IsEmpty()) return place;
    }
    return nullptr;
}

MergingPlace* MergingManager::GetNearestPlace(platform::Vec2 position) const {
    const platform::Vec3 point{position.x, position.y, 0};
    for (MergingPlace* place : places) {
        // Spacing is more than twice the reach, so on an unscaled grid at most one cell can pass
        // and the first hit is the nearest.
        if (platform::Distance(place->WorldPosition(), point) < CELL_REACH) return place;
    }
    return nullptr;
}

void MergingManager::CheckAvailableMatches(int level, bool isBroken, const Weapon* weapon) {
    for (MergingPlace* place : places) {
        const Weapon* other = place->GetWeapon();
        if (!other) continue;
        // The lifted weapon is ruled out by pointer, as it would match itself.
        place->TogglePlaceHighlight(other != weapon && other->level == level && other->isBroken == isBroken);
    }
}

void MergingManager::DisablePlaceHighlights() {
    for (MergingPlace* place : places) place->TogglePlaceHighlight(false);
}

void MergingManager::OpenMilitaryCrate() {
    // This only starts each crate's timer; the opening comes AUTO_OPEN_DELAY later.
    for (MergingPlace* place : places) place->CheckAutoOpenCrate();
}
