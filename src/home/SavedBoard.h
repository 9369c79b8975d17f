#pragma once
// The board record of the home screen: the pieces on the board and in the
// sockets written to the store with every change, and read back at start,
// falling back to the last good record before it when the newest cannot be
// restored whole.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "store/SaveObject.h"

class HomeController;
class Weapon;

class SavedBoard {
  public:
    explicit SavedBoard(HomeController& home);

    // The board and the firing line as the record describes them.
    SaveObject Current() const;
    // Puts the record into the store when it changed; nothing until Load.
    void Save();
    // Rebuilds the board from the store and lets Save write from then on.
    // Returns the seconds until the last restored weapon starts firing.
    double Load();
    // The board seen from here on is not the player's (a quit, a breach).
    void StopWriting() { restored_ = false; }

  private:
    bool IsComplete(const SaveObject& record) const;
    double Restore(const SaveObject& record);
    void StartRestoredWeapon(Weapon& weapon, double delay);
    bool IsPendingStart(const Weapon* weapon) const;

    HomeController& home_;
    bool restored_ = false;   // saving is off until the record has been read back
    std::string lastRecord_;  // the record as last written (or read back whole)
    std::string lastPieces_;  // that record with its wear left out: what the backup follows
    std::vector<platform::Handle<Weapon>> pendingStarts_;
};
