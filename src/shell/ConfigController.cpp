#include "shell/ConfigController.h"

const GameConfig& ConfigController::Config() {
    // Code that runs without a scene (unit tests of single rules) reads the
    // record's own defaults.
    static const GameConfig empty{};
    return instance ? instance->config : empty;
}
