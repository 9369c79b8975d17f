#include "HomeScene.h"

#include "home/HomeController.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextureLibrary.h"
#include "shell/ButtonPause.h"
#include "shell/ConfigController.h"
#include "shell/ShellScene.h"
#include "shell/SpriteManager.h"
#include "store/GameConfig.h"
// Board, counters, bottom bar and the reveal.
#include <cmath>
#include <random>

#include "board/MergeWeapon.h"
// The wall, the firing line and its panels.
#include "board/MergingManager.h"
#include "economy/CurrencyBalance.h"
#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "firing/ReloadPanel.h"
#include "firing/UnlockSocketPanel.h"
#include "firing/Wall.h"
#include "firing/WallManager.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketLocked.h"
#include "firing/WeaponSocketManager.h"
#include "home/BreachPanel.h"
#include "platform/Label.h"
#include "shell/MyButton.h"
#include "shell/UiButton.h"
#include "shell/UiLook.h"
#include "store/Breach.h"
#include "store/Utils.h"
// Boosters and the rewarded videos.
#include "boosters/Helicopter.h"
#include "boosters/HelicopterPanel.h"
#include "boosters/SpeedButton.h"
#include "boosters/SpeedX2Dialog.h"
#include "boosters/VideoRewards.h"
#include "boosters/WheelOfFortune.h"
#include "economy/CareerDialog.h"
#include "economy/LevelUpBonus.h"
#include "economy/RewardPopup.h"
#include "economy/ShopDialog.h"
#include "home/Achievements.h"
#include "home/AchievementsPage.h"
#include "home/CoinRain.h"
#include "home/OfflineEarning.h"
#include "home/OptionsPanel.h"
#include "home/RubyShop.h"
#include "home/Statistics.h"
#include "home/StatisticsPage.h"
#include "platform/ContentFile.h"
#include "shell/AdController.h"
#include "shell/PauseDialog.h"
#include "shell/RewardedVideoButton.h"
// The new-player guide.
#include "board/MergeAll.h"
#include "board/TrashBin.h"
#include "guide/GuideManager.h"

using namespace platform;

namespace {
// How many wall pictures and crack stages the art has (assets/art/wall_NN, wall_crack_N).
constexpr int WALL_PICTURES = 10;
constexpr int CRACK_PICTURES = 3;
}  // namespace

HomeController* HomeScene::Build(Scene& scene, const std::string& assetsDir) {
    HomeController* home = nullptr;
    StepList steps = Steps(scene, assetsDir);
    steps.Add([&home] { home = HomeController::instance; });
    steps.RunAll();
    return home;
}

StepList HomeScene::Steps(Scene& scene, const std::string& assetsDir) {
    struct Parts {
        std::string contentDir;
        GameConfig config;
        HomeController* home = nullptr;
    };
    auto parts = std::make_shared<Parts>();
    parts->contentDir = assetsDir + "/content";
    Scene* const at = &scene;
    StepList steps;
    steps.AddRepeated([at] { return ShellScene::Prepare(*at); });
    steps.Add([at, parts] {
        parts->config = GameConfig::Load(parts->contentDir + "/game.json");
        at->Create<ConfigController>(nullptr, parts->config);
    });
    steps.Add([at, parts] {
        parts->home = at->Create<HomeController>(nullptr);
        if (parts->config.offlineRate > 0) parts->home->offlineRate = parts->config.offlineRate;
    });
    steps.Add([parts] {
        HomeController& home = *parts->home;
        Breach::rules = BreachRules::Load(parts->contentDir + "/breach.json");
        home.weaponTemplates = WeaponTemplate::LoadAll(parts->contentDir + "/weapons.json");
        Dravik::Utils::FIRST_PRICES.clear();
        for (const WeaponTemplate& t : home.weaponTemplates) Dravik::Utils::FIRST_PRICES.push_back(t.price);
    });
    using Piece = void (*)(Scene&, HomeController&);
    using ContentPiece = void (*)(Scene&, HomeController&, const std::string&);
    const auto add = [&](Piece piece) { steps.Add([at, parts, piece] { piece(*at, *parts->home); }); };
    const auto addWithContent = [&](ContentPiece piece) {
        steps.Add([at, parts, piece] { piece(*at, *parts->home, parts->contentDir); });
    };
    add(BuildShell);
    add([](Scene& scene, HomeController& home) {
        home.emptyParent = scene.Create<Object>(nullptr, "parked-weapons");
        BuildBackground(scene, home);
        BuildHud(scene, home);
    });
    addWithContent(BuildWall);
    add(BuildFiringLine);
    add(BuildBoard);
    add(BuildBottomBar);
    add(BuildMergeAll);
    addWithContent(BuildPanels);
    add(BuildSessionPanels);
    addWithContent(BuildOptions);
    add(BuildHelicopter);
    addWithContent(BuildRewardedVideos);
    add(BuildGuide);
    return steps;
}

// ---- Background --------------------------------------------------------------

void HomeScene::BuildBackground(Scene& scene, HomeController&) {
    // Flat bands where the art is missing, so the scene still reads. The art
    // covers the whole canvas: under it they would only cost drawing (with
    // software drawing, a few milliseconds every frame).
    const TextureLibrary* library = scene.Textures();
    if (!library || !library->Exists("background")) {
        auto band = [&](const char* name, float y, float h, unsigned rgb) {
            auto* shape =
                scene.Create<Shape>(nullptr, name, Shape::Form::Rect, Vec2{5.625f, h}, Color::Rgb(rgb));
            shape->localPosition = {0, y, 0};
            shape->drawOrder = -2;
        };
        band("sky", 3.0f, 4.0f, 0x4f86c6);
        band("deck", 0.6f, 1.0f, 0x5b6170);
        band("floor", -2.9f, 4.2f, 0x2b2f36);
    }
    auto* art = scene.Create<Sprite>(nullptr, "backdrop", "background", Vec2{5.625f, 10.f});
    art->drawOrder = -1;
}

// ---- Counters ----------------------------------------------------------------

void HomeScene::BuildHud(Scene& scene, HomeController&) {
    // One counter per currency the player spends on the home screen.
    struct Counter {
        const char* name;
        int currency;
        const char* icon;
        float x;
    };
    constexpr Counter COUNTERS[] = {{"coin-balance", CurrencyController::COIN, "coin", -300},
                                    {"ruby-balance", CurrencyController::RUBY, "ruby", 100}};
    for (const Counter& c : COUNTERS) {
        auto* counter = scene.CreateUi<CurrencyBalance>(nullptr, c.name);
        counter->localPosition = {c.x, 880, 0};
        counter->currencyIndex = c.currency;
        scene.Create<Shape>(counter, "pill", Shape::Form::RoundedRect, Vec2{320, 96},
                            Color::Rgb(0x000000, 0.45f), 48.f);
        auto* icon = scene.Create<Sprite>(counter, "icon", c.icon, Vec2{96, 96});
        icon->localPosition = {-120, 0, 0};
        auto* text =
            scene.Create<TrimNumberText>(counter, "value", 58.f, Color::Rgb(0xffffff), TextAlign::Left);
        text->localPosition = {-56, 0, 0};
        text->bold = true;
        counter->currencyIcon = icon;
        counter->currencyText = text;
        counter->punchScale = {0.35f, 0.35f, 0};
        counter->punchDuration = 0.35f;
        UiLook::SetLayerOrder(*counter, 50);
    }
    // The ledger keeps nothing in memory; the dump reads the store through it.
    Object* owner = scene.Find("coin-balance");
    const auto perCurrency = [](auto(*read)(int)) {
        nlohmann::json out = nlohmann::json::object();
        for (int i = 0; i < CurrencyController::COUNT; ++i) out[CurrencyController::CURRENCIES[i]] = read(i);
        return out;
    };
    scene.Dump().Add(*owner, "balances",
                     [perCurrency] { return perCurrency(&CurrencyController::GetBalance); });
    scene.Dump().Add(*owner, "totals",
                     [perCurrency] { return perCurrency(&CurrencyController::GetTotalEarning); });
    scene.Dump().Add(*owner, "exactTotals",
                     [perCurrency] { return perCurrency(&CurrencyController::GetExactTotalEarning); });
}

// ---- Wall --------------------------------------------------------------------

void HomeScene::BuildWall(Scene& scene, HomeController&, const std::string& contentDir) {
    constexpr Vec2 WALL_SIZE{4.6f, 1.84f};  // the pictures are 1000 x 400
    constexpr float BAR_Y = -1.13f;         // under the wall, above the guns' muzzles
    constexpr Vec2 BAR_SIZE{3.3f, 0.2f};
    auto* wall = scene.Create<WallManager>(nullptr);
    wall->walls = Wall::LoadAll(contentDir + "/walls.json");
    wall->localPosition = {0, 3.25f, 0};

    // The picture and its cracks move together in the fall and slide-in.
    auto* body = scene.Create<Object>(wall, "body");
    wall->animator = body;
    wall->spriteRenderer = scene.Create<Sprite>(body, "picture", "", WALL_SIZE);
    wall->spriteRenderer->drawOrder = 1;
    wall->holesRenderer = scene.Create<Sprite>(body, "cracks", "", WALL_SIZE);
    wall->holesRenderer->drawOrder = 2;

    auto* bar =
        scene.Create<Shape>(wall, "health", Shape::Form::RoundedRect,
                            Vec2{BAR_SIZE.x + 0.08f, BAR_SIZE.y + 0.08f}, Color::Rgb(0x1c2035, 0.9f), 0.07f);
    bar->localPosition = {0, BAR_Y, 0};
    bar->drawOrder = 8;
    auto* pivot = scene.Create<Object>(bar, "level");  // the fill shrinks towards the left end
    pivot->localPosition = {-BAR_SIZE.x / 2, 0, 0};
    auto* fill =
        scene.Create<Shape>(pivot, "fill", Shape::Form::RoundedRect, BAR_SIZE, Color::Rgb(0xe8483b), 0.05f);
    fill->localPosition = {BAR_SIZE.x / 2, 0, 0};
    fill->drawOrder = 9;
    wall->healthSlider = pivot;
    wall->healthText = scene.Create<TrimNumberText>(bar, "value", 0.18f, Color::Rgb(0xffffff));
    wall->healthText->bold = true;
    wall->healthText->drawOrder = 10;

    auto* badge =
        scene.Create<Shape>(wall, "badge", Shape::Form::Circle, Vec2{0.46f, 0.46f}, Color::Rgb(0xf3b33d));
    badge->localPosition = {-BAR_SIZE.x / 2 - 0.32f, BAR_Y, 0};
    badge->drawOrder = 9;
    wall->levelText = scene.Create<Label>(badge, "number", "0", 0.22f, Color::Rgb(0x1c2035));
    wall->levelText->bold = true;
    wall->levelText->drawOrder = 10;
    auto* damage = scene.Create<Label>(wall, "destroyed", "0%", 0.2f, Color::Rgb(0xffffff));
    damage->bold = true;
    damage->localPosition = {BAR_SIZE.x / 2 + 0.36f, BAR_Y, 0};
    damage->drawOrder = 10;
    wall->damageText = damage;
}

// ---- Firing line -------------------------------------------------------------

void HomeScene::BuildFiringLine(Scene& scene, HomeController& home) {
    // Four plain sockets and the bonus socket at the right end, 1.1 apart.
    constexpr int PLAIN_SOCKETS = 4;
    constexpr float SPACING = 1.1f;
    auto* line = scene.Create<WeaponSocketManager>(nullptr);
    line->localPosition = {0, 1.2f, 0};
    home.socketManager = line;
    // Weapons in plain sockets leave the board and wait in this holder while
    // their copies fire; it stays active (their timers run on them) but out
    // of sight and out of the pointer's reach.
    if (home.emptyParent) {
        home.emptyParent->localPosition = {0, -100, 0};
        home.emptyParent->color.a = 0;
    }
    for (int i = 0; i <= PLAIN_SOCKETS; ++i) {
        WeaponSocket* socket = i < PLAIN_SOCKETS ? scene.Create<WeaponSocket>(line, i)
                                                 : scene.Create<WeaponSocketLocked>(line, i);
        socket->localPosition = {(static_cast<float>(i) - PLAIN_SOCKETS / 2.f) * SPACING, 0, 0};
        line->socketList.push_back(socket);
    }

    // The per-second totals, on the deck between the sockets and the board.
    auto* totals = scene.CreateUi<Object>(nullptr, "per-second");
    totals->localPosition = {0, 92, 0};
    scene.Create<Shape>(totals, "back", Shape::Form::RoundedRect, Vec2{1040, 58}, Color::Rgb(0x000000, 0.4f),
                        29.f);
    struct Total {
        const char* caption;
        const char* icon;
        float x;
    };
    constexpr Total TOTALS[] = {{"COINS / SEC", "coin", -510}, {"DAMAGE / SEC", "muzzle", 30}};
    TrimNumberText* texts[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Total& t = TOTALS[i];
        auto* caption =
            scene.Create<Label>(totals, "caption", t.caption, 34.f, Color::Rgb(0xc9d3e6), TextAlign::Left);
        caption->localPosition = {t.x, 0, 0};
        auto* icon = scene.Create<Sprite>(totals, "icon", t.icon, Vec2{48, 48});
        icon->localPosition = {t.x + 285, 0, 0};
        texts[i] = scene.Create<TrimNumberText>(totals, i == 0 ? "earning" : "damage", 42.f,
                                                Color::Rgb(0xffffff), TextAlign::Left);
        texts[i]->bold = true;
        texts[i]->localPosition = {t.x + 321, 0, 0};
    }
    line->earningPerSecTxt = texts[0];
    line->damagePerSecTxt = texts[1];
    UiLook::SetLayerOrder(*totals, 40);
}

// ---- Merge board -------------------------------------------------------------

void HomeScene::BuildBoard(Scene& scene, HomeController& home) {
    auto* grid = scene.Create<MergingManager>(nullptr);
    grid->localPosition = {0, -1.6f, 0};
    grid->localScale = {0.9f, 0.9f, 1};
    home.mergingManager = grid;

    // A coin hops up from where a shot paid, then fades.
    home.coinEffectTemplate = [&scene](Vec3 at) -> Object* {
        auto* coin = scene.Create<Sprite>(nullptr, "coin-effect", "coin", Vec2{0.42f, 0.42f});
        coin->localPosition = {at.x, at.y, 0};
        coin->drawOrder = 30;
        auto& tweens = scene.GetTweens();
        tweens.Move(*coin, {at.x, at.y + 0.7f, 0}, 0.6f).SetEase(Ease::OutCubic);
        tweens.Fade(*coin, 0.f, 0.6f).SetEase(Ease::InQuad).OnComplete([coin] {
            coin->GetScene().Destroy(coin);
        });
        return coin;
    };
    // A burst of sparks where a crate opened; the controller removes it after a second.
    home.fireworkEffectTemplate = [&scene](Vec3 at) -> Object* {
        auto* burst = scene.Create<Object>(nullptr, "firework");
        burst->localPosition = {at.x, at.y, 0};
        static std::minstd_rand random(7);
        std::uniform_real_distribution<float> jitter(0, 0.6f), reachOf(0.5f, 0.95f);
        constexpr int SPARKS = 14;
        for (int i = 0; i < SPARKS; ++i) {
            const float angle = 6.2831853f * (static_cast<float>(i) + jitter(random)) / SPARKS;
            const float reach = reachOf(random);
            auto* spark = scene.Create<Sprite>(burst, "spark", "firework", Vec2{0.3f, 0.3f});
            spark->drawOrder = 30;
            spark->localRotation = angle * 57.29578f;
            auto& tweens = scene.GetTweens();
            tweens.MoveLocal(*spark, {std::cos(angle) * reach, std::sin(angle) * reach, 0}, 0.7f)
                .SetEase(Ease::OutCubic);
            tweens.Fade(*spark, 0.f, 0.8f).SetEase(Ease::InQuad);
        }
        return burst;
    };
}

// ---- Bottom bar and trash bin --------------------------------------------------

void HomeScene::BuildBottomBar(Scene& scene, HomeController& home) {
    // Both bars rest with their centre 100 px above the bottom edge; the
    // controller slides them down out of sight and back.
    constexpr float BAR_Y = -860;
    auto* bar = scene.CreateUi<Object>(nullptr, "bottom-bar");
    bar->localPosition = {0, BAR_Y, 0};
    scene.Create<Shape>(bar, "back", Shape::Form::RoundedRect, Vec2{1060, 200}, Color::Rgb(0x10151f, 0.94f),
                        36.f);

    auto* buy = scene.Create<UiButton>(bar, "buy", Vec2{430, 176}, UiButton::Look{});
    buy->onClick.Add([&home, buy] {
        auto& tweens = buy->GetScene().GetTweens();
        tweens.Finish("BuyPunch");
        tweens.PunchScale(*buy, {0.08f, 0.08f, 0}, 0.25f, 8, 1).SetTag("BuyPunch");
        home.OnBuyClick();
    });
    auto* picture = scene.Create<Sprite>(buy, "weapon", "", Vec2{150, 150});
    picture->localPosition = {-120, 8, 0};
    auto* coin = scene.Create<Sprite>(buy, "coin", "coin", Vec2{58, 58});
    coin->localPosition = {4, 0, 0};
    auto* price = scene.Create<TrimNumberText>(buy, "price", 60.f, Color::Rgb(0xffffff), TextAlign::Left);
    price->localPosition = {42, 0, 0};
    price->bold = true;
    home.buyButtonImage = picture;
    home.buyButtonPrice = price;
    scene.Dump().Add(*buy, "prices", [&home] {
        nlohmann::json prices = nlohmann::json::array();
        for (size_t i = 0; i < home.weaponTemplates.size(); ++i) {
            prices.push_back(Dravik::Utils::GetPrice(static_cast<int>(i)));
        }
        return prices;
    });
    scene.Dump().Add(*buy, "rubyPrices", [&home] {
        nlohmann::json prices = nlohmann::json::array();
        for (size_t i = 0; i < home.weaponTemplates.size(); ++i) {
            prices.push_back(Dravik::Utils::GetPriceRuby(static_cast<int>(i)));
        }
        return prices;
    });
    scene.Dump().Add(*buy, "buyIndex", [] { return nlohmann::json(Dravik::Utils::GetCurrentWeaponIndex()); });
    scene.Dump().Add(*buy, "unlockedLevel",
                     [] { return nlohmann::json(Dravik::Utils::GetUnlockedWeaponLevel()); });
    // The boosters sit right of the buy button: the speed boost, then the wheel.
    auto* speed = scene.Create<SpeedButton>(bar);
    speed->localPosition = {298, 0, 0};
    if (home.socketManager) {
        home.socketManager->speedBtn = [h = Handle<SpeedButton>(speed)](bool showTime) {
            if (h) h->UpdateButtonState(showTime);
        };
    }
    UiButton::Look wheelLook;
    wheelLook.art = "button_blue";
    wheelLook.icon = "icon_wheel";
    auto* wheelButton = scene.Create<UiButton>(bar, "wheel", Vec2{132, 132}, wheelLook);
    wheelButton->localPosition = {448, 0, 0};
    wheelButton->onClick.Add([&home] { home.ShowWheelOfFortunePanel(); });
    // Left of the buy button: the shop, then the career page.
    struct HomeButton {
        const char* name;
        const char* icon;
        const char* art;
        float x;
        void (HomeController::*open)();
    };
    constexpr HomeButton LEFT[] = {
        {"shop", "icon_shop", "button_orange", -448, &HomeController::ShowShopDialog},
        {"career", "icon_career", "button_blue", -298, &HomeController::ShowCareerDialog}};
    for (const HomeButton& b : LEFT) {
        UiButton::Look look;
        look.art = b.art;
        look.icon = b.icon;
        auto* button = scene.Create<UiButton>(bar, b.name, Vec2{132, 132}, look);
        button->localPosition = {b.x, 0, 0};
        button->onClick.Add([&home, open = b.open] { (home.*open)(); });
    }
    UiLook::SetLayerOrder(*bar, 50);

    // The free rubies are offered beside the ruby counter, where a player looks for more.
    UiButton::Look rubyLook;
    rubyLook.art = "button_green";
    rubyLook.icon = "icon_plus";
    // (In a holder of its own: the ruby panel shares the name "ruby", and a
    // panel's controls are found by name below the first "ruby" on the UI root.)
    auto* holder = scene.CreateUi<Object>(nullptr, "hud-buttons");
    auto* ruby = scene.Create<UiButton>(holder, "ruby", Vec2{92, 92}, rubyLook);
    ruby->localPosition = {345, 880, 0};
    ruby->onClick.Add([&home] { home.ShowRubyShop(); });
    // Over the wall that keeps coming back once the content is done: the
    // one thing left to do there.
    UiButton::Look breachLook;
    breachLook.art = "button_orange";
    breachLook.text = "BREACH";
    breachLook.fontSize = 56;
    auto* breach = scene.Create<UiButton>(holder, "breach", Vec2{420, 130}, breachLook);
    breach->localPosition = {0, 560, 0};
    breach->onClick.Add([&home] { home.ShowBreachPanel(); });
    breach->SetActive(false);
    home.breachButton = breach;
    UiLook::SetLayerOrder(*holder, 50);
    home.bottomUIPanel = bar;

    auto* trash = scene.CreateUi<Object>(nullptr, "trash-bar");
    trash->localPosition = {0, BAR_Y - 200, 0};
    scene.Create<Shape>(trash, "back", Shape::Form::RoundedRect, Vec2{1060, 200}, Color::Rgb(0x4a1a22, 0.94f),
                        36.f);
    scene.Create<Shape>(trash, "ring", Shape::Form::Circle, Vec2{160, 160}, Color::Rgb(0x000000, 0.3f));
    scene.Create<Sprite>(trash, "bin", "icon_trash", Vec2{120, 120});
    auto* hint = scene.Create<Label>(trash, "hint", "Sell for half price", 38.f, Color::Rgb(0xffd0d0));
    hint->localPosition = {300, 0, 0};
    UiLook::SetLayerOrder(*trash, 50);
    trash->SetActive(false);
    home.trahsBinPanel = trash;

    // Where the bin stands: a weapon dropped near it is sold. It stays put
    // (and findable by name) while the bars slide over it.
    auto* bin = scene.CreateUi<TrashBin>(nullptr);
    bin->localPosition = {0, BAR_Y, 0};
    // Above the bars: it answers a tap only while a weapon is picked up.
    UiLook::SetLayerOrder(*bin, 60);
    home.deleteBin = bin;
}

// ---- Merge all ---------------------------------------------------------------

void HomeScene::BuildMergeAll(Scene& scene, HomeController&) {
    // In the strip between the per-second totals and the board's top row.
    constexpr float STRIP_Y = 29;
    constexpr Vec2 SIZE{240, 64};
    auto* merger = scene.Create<MergeAll>(nullptr);
    auto* holder = scene.CreateUi<Object>(nullptr, "merge-buttons");
    holder->localPosition = {0, STRIP_Y, 0};
    UiButton::Look look = UiButton::Look::Of("", "", "Merge all");
    look.fontSize = platform::MIN_TEXT_SIZE;
    look.fill = Color::Rgb(0x2f9e44);
    auto* button = scene.Create<MyButton>(holder, "merge-all", SIZE, look);
    button->localPosition = {400, 0, 0};
    button->onClick.Add([merger] { merger->OnMergeAllClick(); });
    UiButton::Look autoLook = UiButton::Look::Of("", "", MergeAll::SwitchText(false));
    autoLook.fontSize = platform::MIN_TEXT_SIZE;
    autoLook.fill = Color::Rgb(0x33415c);
    auto* toggle = scene.Create<MyButton>(holder, "auto-merge", SIZE, autoLook);
    toggle->localPosition = {-400, 0, 0};
    toggle->onClick.Add([merger] { merger->ToggleAutoMerge(); });
    button->SetActive(false);
    toggle->SetActive(false);
    merger->button = button;
    merger->autoSwitch = toggle;
    UiLook::SetLayerOrder(*holder, 40);
}

// ---- Panels ------------------------------------------------------------------

void HomeScene::BuildPanels(Scene& scene, HomeController& home, const std::string& contentDir) {
    auto* reveal = scene.CreateUi<MergeWeapon>(nullptr);
    UiButton::Look okLook;
    okLook.text = "OK";
    auto* close = scene.Create<UiButton>(reveal, "close", Vec2{420, 150}, okLook);
    close->localPosition = {0, -470, 0};
    close->onClick.Add([&home] { home.CloseMergeWeapon(); });
    UiLook::SetLayerOrder(*close, MergeWeapon::DRAW_ORDER + 10);
    home.mergeWeapon = reveal;
    home.RegisterPanel(reveal);
    reveal->SetActive(false);

    // The firing line's panels: reload (a socket tapped) and the bonus-socket offer.
    auto* reload = scene.CreateUi<ReloadPanel>(nullptr);
    home.reloadPanel = reload;
    home.RegisterPanel(reload);
    reload->SetActive(false);
    auto* unlock = scene.CreateUi<UnlockSocketPanel>(nullptr);
    home.unlockSocketPanel = unlock;
    home.RegisterPanel(unlock);
    unlock->SetActive(false);

    // The boosters' panels: the speed boost, the wheel and the helicopter's offer.
    auto* speedPanel = scene.CreateUi<SpeedX2Dialog>(nullptr);
    home.speedX2Dialog = speedPanel;
    auto* wheel = scene.CreateUi<WheelOfFortune>(nullptr);
    wheel->Configure(ContentFile::Load(contentDir + "/wheel.json"));
    home.wheelOfFortune = wheel;
    auto* offer = scene.CreateUi<HelicopterPanel>(nullptr);
    home.helicopterPanel = offer;
    for (Object* panel : std::initializer_list<Object*>{speedPanel, wheel, offer}) {
        home.RegisterPanel(panel);
        panel->SetActive(false);
    }
}

// The session's and the economy's panels: the shop, the career page, the
// free rubies, the pay for time away and the level-up bonus.
void HomeScene::BuildSessionPanels(Scene& scene, HomeController& home) {
    home.shop = scene.CreateUi<ShopDialog>(nullptr);
    home.career = scene.CreateUi<CareerDialog>(nullptr);
    home.rubyShop = scene.CreateUi<RubyShop>(nullptr);
    home.offEarning = scene.CreateUi<OfflineEarning>(nullptr);
    home.levelBonus = scene.CreateUi<LevelUpBonus>(nullptr);
    home.breachPanel = scene.CreateUi<BreachPanel>(nullptr);
    // The coins fall behind the counters and the bars, and behind any panel.
    home.coinRain = scene.CreateUi<CoinRain>(nullptr);
    home.coinRain->SetActive(false);
    for (Object* panel : std::initializer_list<Object*>{home.shop, home.career, home.rubyShop,
                                                        home.offEarning, home.levelBonus, home.breachPanel}) {
        home.RegisterPanel(panel);
        panel->SetActive(false);
    }
    // What a prize, a video or a sale just paid, over every panel.
    scene.CreateUi<RewardPopup>(nullptr);
    scene.Dump().Add(*home.offEarning, "offline", [panel = home.offEarning] { return panel->Describe(); });
    scene.Dump().Add(*home.levelBonus, "levelBonus", [panel = home.levelBonus] { return panel->Describe(); });
    scene.Dump().Add(*home.career, "career", [panel = home.career] { return panel->Describe(); });
    scene.Dump().Add(*home.breachPanel, "breach", [panel = home.breachPanel] { return panel->Describe(); });
}

// ---- Options -------------------------------------------------------------------

void HomeScene::BuildOptions(Scene& scene, HomeController& home, const std::string& contentDir) {
    auto* statistics = scene.Create<Statistics>(nullptr);
    auto* stats = scene.CreateUi<StatisticsPage>(nullptr);
    stats->statistics = statistics;
    auto* achievements = scene.Create<Achievements>(nullptr);
    achievements->list = Achievements::Load(contentDir + "/achievements.json");
    achievements->statistics = statistics;
    auto* achievementsPage = scene.CreateUi<AchievementsPage>(nullptr);
    achievementsPage->achievements = achievements;
    auto* options = scene.CreateUi<OptionsPanel>(nullptr);
    // The pages open over the options page and go back to it.
    options->AddRow({"stats", [] { return std::string("Statistics"); },
                     [h = Handle<StatisticsPage>(stats)] {
                         if (h) h->SetActive(true);
                     }});
    options->AddRow({"achievements", [] { return std::string("Achievements"); },
                     [h = Handle<AchievementsPage>(achievementsPage)] {
                         if (h) h->SetActive(true);
                     }});
    for (Object* panel : std::initializer_list<Object*>{options, stats, achievementsPage}) {
        home.RegisterPanel(panel);
        panel->SetActive(false);
    }
    OptionsPanel::ApplyStored();
    // Once the scene stands, so the question is not lost under its first panels.
    scene.Tasks().Schedule(home, 0.5, [] { OptionsPanel::OfferRestore(); });
    PauseDialog::openOptions = [h = Handle<OptionsPanel>(options)] {
        if (h) h->Open();
    };
}

// ---- Helicopter ----------------------------------------------------------------

void HomeScene::BuildHelicopter(Scene& scene, HomeController& home) {
    // It flies across the sky above the wall, between the counters and the
    // wall's top, out of the way of the board.
    auto* helicopter = scene.CreateUi<Helicopter>(nullptr);
    helicopter->localPosition.y = 700;
    home.helicopter = helicopter;
}

// ---- Rewarded videos -------------------------------------------------------------

void HomeScene::BuildRewardedVideos(Scene& scene, HomeController& home, const std::string& contentDir) {
    static VideoRewards rewards;  // keeps no state: one serves every scene
    auto* ads = scene.Create<AdController>(nullptr);
    ads->settings = AdController::Settings::Load(contentDir + "/ads.json");
    ads->rewards = &rewards;

    // Every offer that can be taken for a video gets its watch button; the
    // booster panels make their own.
    struct Slot {
        Object* where;
        AdRewardTypes type;
    };
    const Slot slots[] = {
        {home.reloadPanel ? home.reloadPanel->watchSlot : nullptr, AdRewardTypes::Reload},
        {home.unlockSocketPanel ? home.unlockSocketPanel->watchSlot : nullptr, AdRewardTypes::Socket},
        {home.rubyShop ? home.rubyShop->watchSlot : nullptr, AdRewardTypes::Ruby},
        {home.offEarning ? home.offEarning->watchSlot : nullptr, AdRewardTypes::OfflineEarning},
    };
    for (const Slot& slot : slots) {
        if (!slot.where) continue;
        auto* button = scene.Create<RewardedVideoButton>(slot.where, "watch", Vec2{360, 140}, slot.type);
        UiLook::SetLayerOrder(*button, slot.where->drawOrder + 1);
    }
}

// ---- Guide ---------------------------------------------------------------------

void HomeScene::BuildGuide(Scene& scene, HomeController& home) {
    // Last, so every control it points at or holds back exists; over the
    // panels, whose buttons some of its hints point at.
    auto* guide = scene.CreateUi<GuideManager>(nullptr);
    home.guideManager = guide;
    guide->buyButton = scene.Find("bottom-bar.buy");
    guide->reloadPanel = home.reloadPanel;
    guide->shopButton = scene.Find("bottom-bar.shop");
    guide->speedButton = scene.Find("bottom-bar.speed");
    guide->wheelOfFortuneButton = scene.Find("bottom-bar.wheel");
    guide->helicopter = home.helicopter;
    if (home.socketManager) {
        for (WeaponSocket* socket : home.socketManager->socketList) {
            if (socket && socket->unlockable) {
                guide->lockedSocket = socket;
                break;
            }
        }
    }
}

// ---- Shell: sound, music, toast, dialogs, settings -----------------------------

void HomeScene::BuildShell(Scene& scene, HomeController& home) {
    const ShellScene::Objects shell = ShellScene::Build(scene, ConfigController::Config());
    shell.settings->localPosition = {470, 890, 0};  // top right, beside the counters
    auto* sprites = scene.Create<SpriteManager>(nullptr);
    sprites->FillFromArt(static_cast<int>(home.weaponTemplates.size()), WALL_PICTURES, CRACK_PICTURES);
}
