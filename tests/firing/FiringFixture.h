#pragma once
// The shared game scene with firing-line helpers besides: the speed boost,
// the sockets and the wall as the state dump shows them, and stepping until
// something happens.
#include <string>
#include <vector>

#include "common/GameFixture.h"
#include "firing/ShootWeapon.h"
#include "store/CUtils.h"

class FiringFixture : public GameFixture {
  protected:
    // The boost runs for `seconds` from now (0 ends it).
    void Boost(double seconds) { CUtils::SetActionTime("speed_x2", CUtils::GetCurrentTime() + seconds); }

    nlohmann::json SocketDump(int i) { return Dump()["sockets"][static_cast<size_t>(i)]; }
    nlohmann::json WallDump() { return Dump()["wall"]; }
    // Steps frame by frame until `done` holds or `limit` seconds passed; the
    // game time it took.
    template <typename Done>
    double WaitUntil(Done done, double limit = 10) {
        const double start = GetScene().Time();
        while (!done() && GetScene().Time() - start < limit) GetApp().Step(App::FRAME);
        return GetScene().Time() - start;
    }
};
