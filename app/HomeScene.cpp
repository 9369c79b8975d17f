#include "HomeScene.h"

#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "session/ConfigController.h"
#include "session/GameConfig.h"
#include "session/HomeController.h"

using namespace platform;

HomeController* HomeScene::Build(Scene& scene, const std::string& assetsDir) {
    const std::string contentDir = assetsDir + "/content";
    scene.Create<ConfigController>(nullptr, GameConfig::Load(contentDir + "/game.json"));
    auto* home = scene.Create<HomeController>(nullptr);
    home->weaponTemplates = WeaponTemplate::LoadAll(contentDir + "/weapons.json");
    BuildShell(scene, *home);
    home->emptyParent = scene.Create<Object>(nullptr, "parked-weapons");
    BuildBackground(scene, *home);
    BuildHud(scene, *home);
    BuildWall(scene, *home, contentDir);
    BuildFiringLine(scene, *home);
    BuildBoard(scene, *home);
    BuildBottomBar(scene, *home);
    BuildPanels(scene, *home);
    return home;
}

// ---- Background --------------------------------------------------------------

void HomeScene::BuildBackground(Scene& scene, HomeController&) {
    // Flat bands first, so the scene reads even before the art is drawn.
    auto band = [&](const char* name, float y, float h, unsigned rgb) {
        scene.Create<Shape>(nullptr, name, Shape::Form::Rect, Vec2{5.625f, h}, Color::Rgb(rgb))->localPosition = {
            0, y, 0};
    };
    band("sky", 3.0f, 4.0f, 0x4f86c6);
    band("deck", 0.6f, 1.0f, 0x5b6170);
    band("floor", -2.9f, 4.2f, 0x2b2f36);
    auto* art = scene.Create<Sprite>(nullptr, "backdrop", "background", Vec2{5.625f, 10.f});
    art->drawOrder = -1;
    for (Object* o : {scene.Find("sky"), scene.Find("deck"), scene.Find("floor")}) o->drawOrder = -2;
}

// ---- Counters ----------------------------------------------------------------

void HomeScene::BuildHud(Scene&, HomeController&) {}

// ---- Wall --------------------------------------------------------------------

void HomeScene::BuildWall(Scene&, HomeController&, const std::string&) {}

// ---- Firing line -------------------------------------------------------------

void HomeScene::BuildFiringLine(Scene&, HomeController&) {}

// ---- Merge board -------------------------------------------------------------

void HomeScene::BuildBoard(Scene&, HomeController&) {}

// ---- Bottom bar and trash bin --------------------------------------------------

void HomeScene::BuildBottomBar(Scene&, HomeController&) {}

// ---- Panels ------------------------------------------------------------------

void HomeScene::BuildPanels(Scene&, HomeController&) {}

// ---- Shell: sound, music, toast, dialogs, settings -----------------------------

void HomeScene::BuildShell(Scene&, HomeController&) {}
