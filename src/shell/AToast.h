#pragma once
// One message waiting for the toast strip.
#include <string>

struct AToast {
    std::string msg;
    float duration = 0;      // seconds on screen before the strip starts to hide
    double requestTime = 0;  // game clock when the message was asked for
};
