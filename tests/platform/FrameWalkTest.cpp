// The frame's walk is kept between frames and rebuilt only when the tree or an
// active state changes; these check that every change still reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Object.h"

using namespace platform;

namespace {

// Counts its updates and, when order is set, appends its name to a list that several objects can
// share, which shows who was updated and in what sequence. The list belongs to the test.
struct Counter : Object {
    int updates = 0;
    int fixedUpdates = 0;
    std::vector<std::string>* order = nullptr;
    void Update(float) override {
        ++updates;
        if (order) order->push_back(Name());
    }
};

// Overrides FixedUpdate and leaves Update alone, so it shows whether such an object is still
// reached.
struct FixedOnly : Object {
    int fixedUpdates = 0;
    void FixedUpdate(float) override { ++fixedUpdates; }
};

class FrameWalkTest : public ::testing::Test, public SceneFixture {};

TEST_F(FrameWalkTest, EveryChangeOfTheTreeReachesTheWalk) {
    auto* a = scene.Create<Counter>(nullptr);
    auto* holder = scene.Create<Object>(nullptr, "holder");
    // Lets the walk be built and used before the first change, so that the steps below act on a
    // kept walk.
    Frames(3);
    ASSERT_EQ(a->updates, 3);

    struct Step {
        const char* what;
        std::function<void()> change;
        int updatesInTwoFrames;
    };
    // The steps build on each other and must stay in this order: "plain" is created first and
    // destroyed last, and each deactivation is undone by the step after it.
    const Step steps[] = {
        {"a sibling created", [&] { scene.Create<Object>(nullptr, "plain"); }, 2},
        {"moved under another parent", [&] { a->SetParent(holder); }, 2},
        {"its parent deactivated", [&] { holder->SetActive(false); }, 0},
        {"its parent active again", [&] { holder->SetActive(true); }, 2},
        {"deactivated itself", [&] { a->SetActive(false); }, 0},
        {"active again", [&] { a->SetActive(true); }, 2},
        {"a neighbour destroyed", [&] { scene.Destroy(scene.Find("plain")); }, 2},
    };
    for (const Step& step : steps) {
        // Taken before the change, so an update run by the change itself would be counted too.
        const int before = a->updates;
        step.change();
        Frames(2);
        EXPECT_EQ(a->updates - before, step.updatesInTwoFrames) << step.what;
    }
}

TEST_F(FrameWalkTest, TheWalkOfAFrameIsTheTreeAsItStoodWhenTheFrameBegan) {
    std::vector<std::string> order;
    struct Spawner : Counter {
        Counter* spawned = nullptr;
        Object* victim = nullptr;
        void Update(float dt) override {
            Counter::Update(dt);
            // Spawns once only; a second object in the next frame would add to the expected order.
            if (!spawned) {
                spawned = GetScene().Create<Counter>(nullptr);
                spawned->SetName("spawned");
                // Inside the struct, order is the inherited pointer and not the test's vector, so
                // both objects write to the same list.
                spawned->order = order;
            }
            if (victim) GetScene().Destroy(victim);
            victim = nullptr;
        }
    };
    // Created before the victim so that its turn comes first, which is what lets it destroy the
    // victim in time.
    auto* spawner = scene.Create<Spawner>(nullptr);
    spawner->SetName("spawner");
    spawner->order = &order;
    auto* victim = scene.Create<Counter>(nullptr);
    victim->SetName("victim");
    victim->order = &order;
    spawner->victim = victim;
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"spawner"}))
        << "made during the walk: waits for the next frame; destroyed before its turn: no update";
    order.clear();
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"spawner", "spawned"}));
}

TEST_F(FrameWalkTest, FixedUpdatesKeepTheirRateWithoutAnUpdate) {
    auto* fixed = scene.Create<FixedOnly>(nullptr);
    RunFor(1.0);
    // 50 calls in a second is one per 0.02 s; the margin of 1 allows for a step falling on either
    // side of the end.
    EXPECT_NEAR(fixed->fixedUpdates, 50, 1);
}

}  // namespace
