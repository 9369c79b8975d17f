/*
 * Animates a fixed pool of coin sprites, created once and reused for as long as the rain runs.
 * Enabling spreads them over the whole height, so the screen is full at once; Update then moves
 * each one and sends it back to the top when it drops below BOTTOM.
 */
#include "home/CoinRain.h"

#include "platform/Backend.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

namespace {

// The 80 units hide the jump: a 70-unit coin at the largest scale, 1.15, reaches about 57 from its
// centre at any angle.
constexpr float TOP = platform::CANVAS_HEIGHT * 0.5f + 80.f;
constexpr float BOTTOM = -platform::CANVAS_HEIGHT * 0.5f - 80.f;

}  // namespace

void CoinRain::OnCreated() {
    drops_.reserve(COINS);
    for (int i = 0; i < COINS; ++i) {
        auto* coin = GetScene().Create<platform::Sprite>(this, "coin", "coin", platform::Vec2{70, 70});
        coin->drawOrder = DRAW_ORDER;
        drops_.push_back({coin, 0, 0});
    }
    drawOrder = DRAW_ORDER;
}

void CoinRain::OnEnable() {
    for (Drop& drop : drops_) Scatter(drop, true);
}

void CoinRain::Scatter(Drop& drop, bool anywhere) {
    // A small private generator: the look needs no quality, only variety.
    auto next = [this](float from, float to) {
        seed_ = seed_ * 1103515245u + 12345u;
        // Sixteen bits of the seed, 0 to 65535, map onto the range with both ends included.
        return from + (to - from) * static_cast<float>((seed_ >> 8) & 0xffff) / 65535.f;
    };
    const float half = platform::CANVAS_WIDTH * 0.5f - 40.f;
    drop.sprite->localPosition = {next(-half, half), anywhere ? next(BOTTOM, TOP) : TOP, 0};
    const float size = next(0.6f, 1.15f);
    drop.sprite->localScale = {size, size, 1};
    drop.speed = next(380.f, 720.f);
    drop.spin = next(-240.f, 240.f);
}

void CoinRain::Update(float dt) {
    for (Drop& drop : drops_) {
        drop.sprite->localPosition.y -= drop.speed * dt;
        drop.sprite->localRotation += drop.spin * dt;
        if (drop.sprite->localPosition.y < BOTTOM) Scatter(drop, false);
    }
}
