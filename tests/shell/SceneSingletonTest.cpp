/*
 * Checks that a component's per-scene instance can be looked up while its scene lives and reads as
 * null once that scene is replaced, and that sprite name lists follow the art's numbering. One
 * local component gets its instance from the singleton base, the other assigns its own on
 * creation. The first two tests turn on the fixture's NewScene, which destroys the old scene
 * before making the next.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "shell/SceneSingleton.h"
#include "shell/SpriteManager.h"

namespace {

class Catalogue : public SceneSingleton<Catalogue> {
  public:
    Catalogue() : SceneSingleton("catalogue") {}
    void Initialize() override { ++initializations; }
    int initializations = 0;
};

// A component with a base of its own that never clears its instance.
class Ledger : public platform::Object {
  public:
    Ledger() : Object("ledger") {}
    static inline SceneInstance<Ledger> instance;
    // Nothing here sets this back to null, so a null read after a scene change has to come from
    // SceneInstance itself.
    void OnCreated() override { instance = this; }
};

class SceneSingletonTest : public ShellFixture {};

TEST_F(SceneSingletonTest, InstanceFindsTheOneOfTheLoadedSceneAndInitialisesItOnce) {
    EXPECT_EQ(Catalogue::Instance(*scene), nullptr) << "nothing is created";
    auto* first = scene->Create<Catalogue>(nullptr);
    EXPECT_EQ(Catalogue::Instance(), first);
    EXPECT_EQ(Catalogue::Instance(*scene), first);
    EXPECT_EQ(first->initializations, 1);
    EXPECT_TRUE(first->initialized);

    // From here on first dangles, so it is neither read nor compared again.
    NewScene();  // the old scene goes, and its catalogue with it
    EXPECT_EQ(Catalogue::Instance(*scene), nullptr);
    auto* second = scene->Create<Catalogue>(nullptr);
    EXPECT_EQ(Catalogue::Instance(), second);
    EXPECT_EQ(second->initializations, 1);
}

TEST_F(SceneSingletonTest, AnInstanceIsPublishedInItsSceneAndGoesWithIt) {
    EXPECT_EQ(Ledger::instance, nullptr);
    auto* first = scene->Create<Ledger>(nullptr);
    EXPECT_EQ(Ledger::instance, first);
    EXPECT_EQ(scene->Published<Ledger>(), first);

    NewScene();
    EXPECT_EQ(Ledger::instance, nullptr) << "gone with its scene, though nobody cleared it";
    auto* second = scene->Create<Ledger>(nullptr);
    EXPECT_EQ(Ledger::instance, second);
}

TEST(SpriteManagerArt, ListsFollowTheArtNamingScheme) {
    // Declared before the scene built on it, so it is destroyed after it.
    platform::GameClock clock;
    platform::Scene scene(clock);
    auto* sprites = scene.Create<SpriteManager>(nullptr);
    sprites->FillFromArt(40, 10, 3);
    EXPECT_EQ(SpriteManager::Instance(scene), sprites);
    ASSERT_EQ(sprites->weaponSprites.size(), 40u);
    EXPECT_EQ(sprites->weaponSprites.front(), "weapon_01");
    EXPECT_EQ(sprites->weaponSprites.back(), "weapon_40");
    // Indexes start at 0 and names at 1, padded to two digits: index 11 is weapon_12.
    EXPECT_EQ(sprites->weaponSingleSprites[11], "weapon_12");
    EXPECT_EQ(sprites->weaponLockedSprites[8], "weapon_locked_09");
    EXPECT_EQ(sprites->shootingSprites.size(), 40u);
    EXPECT_EQ(sprites->wallSprites.back(), "wall_10");
    EXPECT_EQ(sprites->wallHolesSprites,
              (std::vector<std::string>{"wall_crack_1", "wall_crack_2", "wall_crack_3"}));
    EXPECT_EQ(sprites->GetWallSprite(0), "wall_01");
    EXPECT_EQ(sprites->GetWallSprite(9), "wall_10");
    EXPECT_EQ(sprites->GetWallSprite(25), "wall_10") << "walls past the list take its last picture";
}

}  // namespace
