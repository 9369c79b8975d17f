/*
 * Builds a full-canvas panel once, then refills and replays it for each reveal. Creation makes all
 * the pictures, with the images' art left empty; showing a reveal picks the art from two
 * neighbouring weapon templates and starts the animation. The animation first puts every picture
 * back to its starting pose, then runs in two stages: the slide, and from its completion callback
 * the flash and the change to the new weapon. OnCreated has to run before ShowMergeWeapon, which
 * uses the pictures without checking them.
 */
#include "board/MergeWeapon.h"

#include <fmt/format.h>

#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/Sound.h"

using platform::Color;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float IMAGE_Y = 90.f;
// Side pictures are 300 wide, so at this offset each spans 150 to 450 from the middle, out to the
// edge of the 900-wide card.
constexpr float SIDE_X = 300.f;
constexpr float SLIDE_TIME = 0.45f;
constexpr float FLASH_TIME = 0.35f;
// Flash and turn both start when the slide ends, so the images settle at 0.45 + 0.4 = 0.85 s, just
// after the flash has faded at 0.8 s.
constexpr float TURN_TIME = 0.4f;

}  // namespace

void MergeWeapon::OnCreated() {
    auto& scene = GetScene();
    hitSize = {static_cast<float>(platform::CANVAS_WIDTH), static_cast<float>(platform::CANVAS_HEIGHT)};
    drawOrder = DRAW_ORDER;
    // Orders are relative to the panel's own, so order 3 draws at 203. The result is a plain
    // Object pointer, hence the casts back to Sprite and Label below.
    const auto add = [&](platform::Object* o, int order) {
        o->drawOrder = DRAW_ORDER + order;
        return o;
    };
    add(scene.Create<platform::Shape>(
            this, "dim", platform::Shape::Form::Rect,
            Vec2{static_cast<float>(platform::CANVAS_WIDTH), static_cast<float>(platform::CANVAS_HEIGHT)},
            Color::Rgb(0x0b1020, 0.78f)),
        0);
    auto* card = add(scene.Create<platform::Sprite>(this, "card", "panel", Vec2{900, 1040}), 1);
    card->localPosition = {0, 40, 0};
    glow_ = add(scene.Create<platform::Sprite>(this, "glow", "spark", Vec2{640, 640}), 2);
    glow_->localPosition = {0, IMAGE_Y, 0};
    glow_->color = Color::Rgb(0xffd54a, 0.0f);

    title_ = static_cast<platform::Label*>(add(
        scene.Create<platform::Label>(this, "title", "<b>New Weapon!</b>", 84.f, Color::Rgb(0xffe27a)), 3));
    title_->localPosition = {0, 450, 0};

    // The silhouette lies under the new weapon, the sliding pair above both, and the flash on top,
    // where it covers the moment the pair vanishes.
    hide = static_cast<platform::Sprite*>(
        add(scene.Create<platform::Sprite>(this, "hide", "", Vec2{CENTER_SIZE, CENTER_SIZE}), 3));
    center = static_cast<platform::Sprite*>(
        add(scene.Create<platform::Sprite>(this, "center", "", Vec2{CENTER_SIZE, CENTER_SIZE}), 4));
    left = static_cast<platform::Sprite*>(
        add(scene.Create<platform::Sprite>(this, "left", "", Vec2{IMAGE_SIZE, IMAGE_SIZE}), 5));
    right = static_cast<platform::Sprite*>(
        add(scene.Create<platform::Sprite>(this, "right", "", Vec2{IMAGE_SIZE, IMAGE_SIZE}), 5));
    for (platform::Sprite* image : {hide, center, left, right}) image->localPosition = {0, IMAGE_Y, 0};
    flash_ = static_cast<platform::Sprite*>(
        add(scene.Create<platform::Sprite>(this, "flash", "spark", Vec2{700, 700}), 6));
    flash_->localPosition = {0, IMAGE_Y, 0};
    flash_->color = Color{1, 1, 1, 0};

    levelText_ = static_cast<platform::Label*>(
        add(scene.Create<platform::Label>(this, "level", "", 64.f, Color::Rgb(0x2c3e57)), 3));
    levelText_->localPosition = {0, -250, 0};
}

void MergeWeapon::Update(float) {
    if (GetScene().BackPressedThisFrame() && HomeServices::instance)
        HomeServices::instance->CloseMergeWeapon();
}

void MergeWeapon::ShowMergeWeapon(int fromIndex) {
    if (Sound::instance) Sound::instance->Play(Sound::Others::MergeNew, 1);
    Haptics::Success();
    const HomeServices* home = HomeServices::instance;
    const int levels = home ? static_cast<int>(home->weaponTemplates.size()) : 0;
    // The index counts from 0 and needs a template after it: with 10 templates, 0 to 8 pass.
    // Without home services the count is 0 and every index is turned away, so home is not null
    // below. Sound and haptics have already played by then.
    if (fromIndex < 0 || fromIndex + 1 >= levels) return;
    const WeaponTemplate& from = home->weaponTemplates[static_cast<size_t>(fromIndex)];
    const WeaponTemplate& next = home->weaponTemplates[static_cast<size_t>(fromIndex + 1)];
    left->art = from.art;
    right->art = from.art;
    hide->art = next.lockedArt;
    center->art = next.art;
    levelText_->text = fmt::format("Level <b>{}</b>", next.level);
    PlayVortelle();
}

void MergeWeapon::PlayVortelle() {
    anim = REVEAL_STATE;
    auto& tweens = GetScene().GetTweens();
    for (platform::Object* o :
         {static_cast<platform::Object*>(left), static_cast<platform::Object*>(right),
          static_cast<platform::Object*>(center), static_cast<platform::Object*>(hide), glow_,
          static_cast<platform::Object*>(flash_), static_cast<platform::Object*>(title_)}) {
        // The glow's turn lasts 12 s, far longer than the reveal, so it may still be running when
        // the next one starts.
        tweens.Kill(*o);
    }
    // The pair stands apart, the silhouette of the next level waits between them.
    left->localPosition = {-SIDE_X, IMAGE_Y, 0};
    right->localPosition = {SIDE_X, IMAGE_Y, 0};
    left->localScale = right->localScale = {1, 1, 1};
    // The previous reveal ended with the pair hidden, so they have to be made visible again here.
    left->color.a = right->color.a = 1;
    left->flipX = true;
    hide->localScale = {0.85f, 0.85f, 1};
    hide->color = Color{1, 1, 1, 0.9f};
    center->color.a = 0;
    center->localScale = {0.6f, 0.6f, 1};
    flash_->color.a = 0;
    flash_->localScale = {0.2f, 0.2f, 1};
    glow_->color.a = 0;
    glow_->localRotation = 0;
    title_->localScale = {0.6f, 0.6f, 1};
    tweens.Scale(*title_, {1, 1, 1}, 0.35f).SetEase(platform::Ease::OutBack);

    // The two slide together and shrink into each other...
    for (platform::Sprite* side : {left, right}) {
        tweens.MoveLocal(*side, {0, IMAGE_Y, 0}, SLIDE_TIME).SetEase(platform::Ease::InQuad);
        tweens.Scale(*side, {0.55f, 0.55f, 1}, SLIDE_TIME).SetEase(platform::Ease::InQuad);
    }
    // The empty setter makes this a plain delay as long as the slide; only its completion matters.
    tweens.Value(*this, SLIDE_TIME, [](float) {}).OnComplete([this] {
        auto& t = GetScene().GetTweens();
        // ...burst in a flash...
        left->color.a = right->color.a = 0;
        flash_->color.a = 1;
        t.Scale(*flash_, {1.6f, 1.6f, 1}, FLASH_TIME).SetEase(platform::Ease::OutQuad);
        t.Fade(*flash_, 0.f, FLASH_TIME);
        t.PunchScale(*hide, {0.25f, 0.25f, 0}, FLASH_TIME, 6, 1);
        // ...and the silhouette turns into the new weapon.
        t.Value(*this, TURN_TIME, [this](float p) {
             // The two alphas cross over on one eased value: at p = 0.5 the silhouette is at 0.45
             // and the new weapon at 0.5, and at 1 only the weapon remains.
             hide->color.a = 0.9f * (1.f - p);
             center->color.a = p;
         }).SetEase(platform::Ease::OutQuad);
        t.Scale(*center, {1, 1, 1}, TURN_TIME).SetEase(platform::Ease::OutBack);
        t.Fade(*glow_, 0.85f, TURN_TIME);
        t.Rotate(*glow_, 360.f, 12.f);
    });
}
