/*
 * Checks the scene's object tree by building small trees, stepping frames by hand and looking at
 * what can be observed from outside. Lifecycle hooks write to a shared journal whose exact content
 * is compared, so order counts as much as presence. Other tests read world positions, the sequence
 * of draw calls from a headless renderer, or the result of a lookup by name. Start and OnDestroyed
 * come only with a frame step, so the tests call Frames or RunFor before expecting them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Object.h"
#include "platform/Shape.h"
#include "platform/Tween.h"
#include "platform/headless/HeadlessRenderer.h"

using namespace platform;

namespace {
// Writes every lifecycle hook it gets into a shared journal.
struct Recorder : Object {
    std::vector<std::string>& log;
    Recorder(std::string name, std::vector<std::string>& log) : Object(std::move(name)), log(log) {}
    void OnCreated() override { log.push_back("created " + Name()); }
    void Start() override { log.push_back("start " + Name()); }
    void OnEnable() override { log.push_back("enable " + Name()); }
    void OnDisable() override { log.push_back("disable " + Name()); }
    void OnDestroyed() override { log.push_back("destroyed " + Name()); }
};
}  // namespace

// The journal outlives the scene (bases are destroyed after the scene's own
// teardown hooks have written to it).
struct Journal {
    std::vector<std::string> log;
};
// Bases are built left to right and destroyed in reverse, so Journal must stay ahead of
// SceneFixture; swapped, OnDestroyed would write to a vector that is already gone.
class ObjectTest : public ::testing::Test, public Journal, public SceneFixture {};

TEST_F(ObjectTest, LifecycleOrder) {
    auto* parent = scene.Create<Recorder>(nullptr, "parent", log);
    scene.Create<Recorder>(parent, "child", log);
    EXPECT_EQ(log,
              (std::vector<std::string>{"created parent", "enable parent", "created child", "enable child"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start parent", "start child"})) << "parents start first";
    log.clear();
    // Destroying the parent disables the whole subtree at once, from the top down, while
    // OnDestroyed waits for the next frame.
    scene.Destroy(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"disable parent", "disable child"}));
    log.clear();
    Handle<Object> h(parent);
    EXPECT_TRUE(h) << "destroy is deferred to the end of the frame";
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed child", "destroyed parent"})) << "children go first";
    EXPECT_FALSE(h);
}

TEST_F(ObjectTest, InactiveObjectStartsWhenFirstActivated) {
    auto* o = scene.Create<Recorder>(nullptr, "o", log);
    // Switched off before its first frame, so OnEnable has already run but Start is still owed.
    o->SetActive(false);
    Frames(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "start o"), 0);
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "start o"), 1);
}

TEST_F(ObjectTest, DestroyingInsideCallbacksIsSafe) {
    // Updates that destroy their neighbours and create new objects mid-walk.
    struct Killer : Object {
        Object* victim = nullptr;
        void Update(float) override {
            if (victim) GetScene().Destroy(victim);
            GetScene().Create<Object>(Parent(), "spawned");
            GetScene().Destroy(this);
        }
    };
    std::vector<Object*> objects;
    for (int i = 0; i < 10; ++i) objects.push_back(scene.Create<Killer>(nullptr));
    // Each killer aims at the next one and the last has no victim. Nobody aims at objects[0], so
    // it is sure to reach its update and spawn, which is why one is the least that can be
    // expected.
    for (int i = 0; i < 9; ++i) static_cast<Killer*>(objects[i])->victim = objects[i + 1];
    Frames(3);
    int spawned = 0;
    scene.ForEach([&](Object& o) { spawned += o.Name() == "spawned"; });
    EXPECT_GE(spawned, 1);

    // A task that destroys its owner's parent while a tween runs on it.
    Object* a = scene.Create<Object>(nullptr, "a");
    Object* b = scene.Create<Object>(a, "b");
    bool tweenDone = false;
    // The task fires at 0.1 s, halfway through the 0.2 s tween, and removes its own owner b along
    // with a. By 0.5 s a surviving tween would have completed.
    scene.Tasks().Schedule(*b, 0.1, [&] { scene.Destroy(a); });
    scene.GetTweens().Scale(*a, {2, 2, 2}, 0.2f).OnComplete([&] { tweenDone = true; });
    RunFor(0.5);
    EXPECT_EQ(scene.Find("a"), nullptr);
    EXPECT_FALSE(tweenDone) << "the tween died with its target";
}

TEST_F(ObjectTest, WorldTransformFollowsParents) {
    Object* p = scene.Create<Object>(nullptr, "p");
    p->localPosition = {1, 2, 0};
    p->localScale = {2, 2, 1};
    p->localRotation = 90;
    Object* c = scene.Create<Object>(p, "c");
    c->localPosition = {1, 0, 0};
    // Scale, then rotation, then offset: (1,0) doubles to (2,0), turns by 90 degrees to (0,2), and
    // with the parent's (1,2) lands on (1,4).
    const Vec3 w = c->WorldPosition();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    // The setter has to invert the parent's transform: the offset (4,3) turned back is (3,-4),
    // halved it is the local position (1.5,-2).
    c->SetWorldPosition({5, 5, 0});
    EXPECT_NEAR(c->WorldPosition().x, 5, 1e-5);
    EXPECT_NEAR(c->WorldPosition().y, 5, 1e-5);

    Object* q = scene.Create<Object>(nullptr, "q");
    // Passing true keeps the world position, so the local one is worked out again for the new
    // parent.
    c->SetParent(q, true);
    EXPECT_NEAR(c->WorldPosition().x, 5, 1e-5);
    EXPECT_EQ(c->Parent(), q);
    EXPECT_TRUE(p->Children().empty());
}

TEST_F(ObjectTest, AnObjectDrawnOverTheUiComesAfterTheWholeUiLayerWithItsChildren) {
    // The low byte of the colour serves as an id from 1 to 4, which is read back from the blue of
    // each draw call.
    const auto shape = [this](Object* parent, bool ui, unsigned rgb, int order) {
        auto* s = ui ? scene.CreateUi<Shape>(parent, "s", Shape::Form::Rect, Vec2{1, 1}, Color::Rgb(rgb))
                     : scene.Create<Shape>(parent, "s", Shape::Form::Rect, Vec2{1, 1}, Color::Rgb(rgb));
        s->drawOrder = order;
        return s;
    };
    Shape* carried = shape(nullptr, false, 0x000001, 1);
    shape(carried, false, 0x000002, 0);
    shape(nullptr, true, 0x000003, 500);
    shape(nullptr, false, 0x000004, 900);
    const auto order = [this] {
        HeadlessRenderer renderer;
        scene.Render(renderer, nullptr, {});
        std::vector<float> blues;
        for (const DrawCall& call : renderer.LastFrame()) blues.push_back(std::round(call.color.b * 255));
        return blues;
    };
    // Child 2 has order 0 and so precedes its parent 1 with order 1. UI shape 3 comes last
    // although its 500 is below the 900 of shape 4.
    EXPECT_EQ(order(), (std::vector<float>{2, 1, 4, 3}));
    carried->drawOverUi = true;
    EXPECT_EQ(order(), (std::vector<float>{4, 3, 2, 1})) << "over the UI, its child by draw order too";
}

TEST_F(ObjectTest, FindByNameAndPath) {
    Object* shop = scene.CreateUi<Object>(nullptr, "shop");
    scene.Create<Object>(shop, "buy:3");
    Object* hidden = scene.CreateUi<Object>(nullptr, "hidden");
    hidden->SetActive(false);
    // A dot steps from parent to child, while the colon is simply part of the child's name.
    EXPECT_NE(scene.Find("shop.buy:3"), nullptr);
    EXPECT_EQ(scene.Find("shop.buy:4"), nullptr);
    EXPECT_EQ(scene.Find("hidden"), nullptr) << "only active objects are targets";
}
