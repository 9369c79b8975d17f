#pragma once
// The one source of chance for the whole game, seeded once at start
// (--seed, or a fixed seed in scripted runs) so a run can be played again
// exactly. Looks and prizes draw from it alike.
#include <cstdint>
#include <random>

namespace platform {

class Random {
  public:
    static void Seed(uint32_t seed) { Engine().seed(seed); }
    static std::mt19937& Engine() {
        static std::mt19937 engine(1);
        return engine;
    }
    // A whole number to seed a generator of one's own from.
    static uint32_t Next() { return Engine()(); }
};

}  // namespace platform
