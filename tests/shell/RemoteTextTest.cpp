// The remote text fetch: what a fetched body may store, and the rules of the
// request itself against servers on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "LoopbackHttps.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Scene.h"
#include "platform/WebGet.h"
#include "shell/GTil.h"

namespace {

using Values = std::map<std::string, std::string>;

// Each of the six keys starts out holding "old:<key>", so a test sees exactly which ones a fetch changed.
class RemoteText : public ::testing::Test {
  protected:
    // The certificate file goes into the store's own directory, so TearDown can clear both with
    // one removal.
    void SetUp() override {
        // Loopback traffic only, never through a proxy someone set in the environment.
        for (const char* var :
             {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(var);
        // A random part in the name keeps test processes that run at the same time out of each
        // other's store.
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("breachline-remote-" + std::to_string(rd()));
        auto opened = platform::KeyValueStore::Open(dir_);
        ASSERT_TRUE(opened.store) << opened.error;
        store_ = std::move(opened.store);
        for (const char* key : GTil::KEYS) store_->SetString(key, std::string("old:") + key);
        scene_ = std::make_unique<platform::Scene>(clock_);
        owner_ = scene_->Create<platform::Object>(nullptr, "owner");
        trusted_.WritePem(dir_ / "ca.pem");
        // These settings are static and outlive a test, so they are reset before being filled in.
        // The store pointer set next does not own the store; the fixture does.
        GTil::settings = {};
        GTil::settings.store = store_.get();
        GTil::settings.web.caFile = (dir_ / "ca.pem").string();
        // Short, so that the test with a silent server ends after about a second instead of the
        // default five.
        GTil::settings.web.timeoutSeconds = 1.0;
    }
    // The order matters. The scene goes first, because a fetch still waiting in it uses the
    // settings and the store. The settings go next, so that their plain pointer does not outlast
    // the store, and the store goes before its directory is deleted. The error_code form of
    // remove_all reports a failed removal without throwing.
    void TearDown() override {
        scene_.reset();
        GTil::settings = {};
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The six keys as they stand now.
    Values Stored() const {
        Values v;
        // The fallback text makes a key that has vanished differ from the seeded value and from
        // every expected one.
        for (const char* key : GTil::KEYS) v[key] = store_->GetString(key, "(missing)");
        return v;
    }
    static Values Unchanged() {
        Values v;
        for (const char* key : GTil::KEYS) v[key] = std::string("old:") + key;
        return v;
    }
    // Takes its base by value and overwrites single entries. With(Unchanged(), {{"ba", "B"}})
    // gives "B" for ba and leaves the other five at their old values.
    static Values With(Values v, const Values& changes) {
        for (const auto& [k, value] : changes) v[k] = value;
        return v;
    }
    void Frame() {
        scene_->Tick(1.f / 60);
        ++frames_;
    }
    // Plays frames until the fetch has been delivered (its poll is the only
    // waiting task), giving up after ten seconds of real time.
    void RunUntilSettled() {
        // The limit is in real time because the request runs against a real server, while game
        // time advances only by the frames played here. The short sleep in the loop leaves time
        // for the network between frames.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (scene_->Tasks().PendingTasks() > 0 && std::chrono::steady_clock::now() < giveUp) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(scene_->Tasks().PendingTasks(), 0u) << "the fetch never finished";
    }

    loopback::Certificate trusted_;
    std::filesystem::path dir_;
    std::unique_ptr<platform::KeyValueStore> store_;
    platform::GameClock clock_;
    std::unique_ptr<platform::Scene> scene_;
    platform::Object* owner_ = nullptr;
    int frames_ = 0;
};

// The closing brace is replaced by an empty pad member, then the filler goes in two bytes before
// the end, between the pad's quotes. {"ba":"v"} has 10 bytes and becomes 19, so a total of 24
// takes five x. The total must not be below the length with the empty pad: the subtraction is
// unsigned and would wrap to a huge count. The JSON passed in must be an object with at least one
// member, or the added comma would make it invalid.
std::string Padded(const std::string& json, size_t total) {
    // {"ba":"v","pad":"xxxx"} grown to exactly `total` bytes.
    std::string body = json.substr(0, json.size() - 1) + ",\"pad\":\"\"}";
    body.insert(body.size() - 2, std::string(total - body.size(), 'x'));
    return body;
}

TEST_F(RemoteText, AFetchedBodyStoresOnlyListedStringsAndNumbersThatAreShortEnough) {
    const std::string longest(GTil::MAX_VALUE_CHARACTERS, 'a');
    std::string wide;  // 256 characters of two bytes each
    for (size_t i = 0; i < GTil::MAX_VALUE_CHARACTERS; ++i) wide += "\xc3\xa9";
    struct Case {
        const char* what;
        std::string body;
        Values expected;
    };
    // The limit counts characters, not bytes: the wide value has 256 characters in 512 bytes and
    // is stored, while 257 plain letters are refused and leave the old value. A refused member
    // does not spoil the others in the same body. Names are matched by case, so "BA" is not "ba",
    // and a body that is cut short stores nothing, not even the member that was complete.
    const Case cases[] = {
        {"one listed member among others", R"({"ba":"B","zz":"Z","BA":"x"})",
         With(Unchanged(), {{"ba", "B"}})},
        {"all six, numbers as their JSON text",
         R"({"ri":"6","ii":-2,"bi":1.5,"ra":"","ia":10000000000,"ba":"b"})",
         {{"ba", "b"}, {"ia", "10000000000"}, {"ra", ""}, {"bi", "1.5"}, {"ii", "-2"}, {"ri", "6"}}},
        {"values that are neither string nor number", R"({"ba":true,"ia":null,"ra":{"x":1},"bi":["y"]})",
         Unchanged()},
        {"length limit", R"({"ba":")" + longest + R"(","ia":")" + longest + R"(a","ra":")" + wide + "\"}",
         With(Unchanged(), {{"ba", longest}, {"ra", wide}})},
        {"not an object", R"(["ba","ia"])", Unchanged()},
        {"a bare string", R"("ba")", Unchanged()},
        {"not JSON", "ba=1&ia=2", Unchanged()},
        {"cut short", R"({"ba":"B")", Unchanged()},
        {"empty", "", Unchanged()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded again for each case, so a value stored by one case cannot pass for the result of
        // the next.
        for (const char* key : GTil::KEYS) store_->SetString(key, std::string("old:") + key);
        GTil::StoreAnswer(c.body, *store_);
        EXPECT_EQ(Stored(), c.expected);
        // Stored reads just the six keys, so a name outside the list has to be looked for
        // separately.
        EXPECT_FALSE(store_->HasKey("zz"));
        EXPECT_FALSE(store_->HasKey("pad"));
    }
}

TEST_F(RemoteText, OnlyAGoodAnswerOverTrustedHttpsChangesTheStore) {
    const std::string good = R"({"ba":"B","ii":3,"zz":"Z"})";
    const size_t cap = platform::WebGet::Settings().maxBytes;
    // The boundary cases below are built from the cap, so it is pinned here to 65536 bytes.
    ASSERT_EQ(cap, 64u * 1024);
    struct Case {
        const char* what;
        std::string reply;
        Values expected;
    };
    // A false third argument leaves the length out of the reply. The client then cannot refuse a
    // large body by its announced size and has to notice while receiving that the 4 * 65536 bytes
    // exceed the cap. The pair at exactly the cap and one byte above it shows that the cap itself
    // is still allowed.
    const Case cases[] = {
        {"good answer", loopback::Reply(200, good), With(Unchanged(), {{"ba", "B"}, {"ii", "3"}})},
        {"good answer without a length", loopback::Reply(200, good, false),
         With(Unchanged(), {{"ba", "B"}, {"ii", "3"}})},
        {"answer of exactly the cap", loopback::Reply(200, Padded(R"({"ba":"edge"})", cap)),
         With(Unchanged(), {{"ba", "edge"}})},
        {"not found", loopback::Reply(404, good), Unchanged()},
        {"server error", loopback::Reply(500, good), Unchanged()},
        {"empty body", loopback::Reply(200, ""), Unchanged()},
        {"not JSON", loopback::Reply(200, "<html>ba</html>"), Unchanged()},
        {"one byte over the cap, announced", loopback::Reply(200, Padded(R"({"ba":"big"})", cap + 1)),
         Unchanged()},
        {"over the cap, unannounced", loopback::Reply(200, Padded(R"({"ba":"big"})", 4 * cap), false),
         Unchanged()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* key : GTil::KEYS) store_->SetString(key, std::string("old:") + key);
        // Each case gets its own server, so the connection count below belongs to this one fetch.
        // It also shows that a failed answer is not asked for again.
        loopback::Server server({&trusted_, c.reply, false});
        GTil::PushInfo(*owner_, server.Url());
        RunUntilSettled();
        EXPECT_EQ(server.Connections(), 1);
        EXPECT_EQ(Stored(), c.expected);
        EXPECT_FALSE(store_->HasKey("zz"));
    }
}

TEST_F(RemoteText, InsecureAddressesAndUntrustedServersAreRefused) {
    const std::string body = R"({"ba":"B"})";
    // Plain HTTP is refused before any connection is made.
    {
        loopback::Server plain({nullptr, loopback::Reply(200, body), false});
        GTil::PushInfo(*owner_, plain.Url());
        RunUntilSettled();
        // A direct request exposes what PushInfo keeps to itself. It is already done, with an
        // error, before any frame or wait.
        platform::WebGet direct(plain.Url(), GTil::settings.web);
        EXPECT_TRUE(direct.IsDone());
        EXPECT_FALSE(direct.GetAnswer().error.empty());
        EXPECT_EQ(plain.Connections(), 0);
    }
    // A redirect from HTTPS to plain HTTP is not followed.
    {
        loopback::Server plain({nullptr, loopback::Reply(200, body), false});
        // The redirecting server uses the trusted certificate, so the fetch gets as far as the
        // redirect and only the plain target can stop it.
        loopback::Server redirect(
            {&trusted_, loopback::Reply(302, "", true, "Location: " + plain.Url() + "\r\n"), false});
        GTil::PushInfo(*owner_, redirect.Url());
        RunUntilSettled();
        EXPECT_EQ(redirect.Connections(), 1);
        EXPECT_EQ(plain.Connections(), 0);
    }
    // A certificate the client does not trust.
    {
        // A second certificate that is not in the ca.pem the client was given. The connection
        // still counts as one, because the certificate is only seen once the client has connected.
        loopback::Certificate stranger;
        loopback::Server server({&stranger, loopback::Reply(200, body), false});
        GTil::PushInfo(*owner_, server.Url());
        RunUntilSettled();
        EXPECT_EQ(server.Connections(), 1);
    }
    // One check covers all three attempts, since none of them may write.
    EXPECT_EQ(Stored(), Unchanged());
}

TEST_F(RemoteText, ASlowServerNeverHoldsUpTheFramesAndTimesOutWithoutChanges) {
    loopback::Server server({&trusted_, {}, /*hold=*/true});
    GTil::PushInfo(*owner_, server.Url());
    // The server has said nothing yet; the game keeps playing frames all the same.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(frames_, 30);
    // The thirty frames run without sleeping and normally take far less than the one-second limit,
    // so a fetch that is gone by now did not wait for its answer.
    EXPECT_GT(scene_->Tasks().PendingTasks(), 0u) << "still waiting for the answer";
    RunUntilSettled();  // the one-second time-out of this fixture ends it
    EXPECT_EQ(Stored(), Unchanged());
    // A fresh Settings object still has the default, so the fixture's shorter limit applies only
    // to the fetch's own settings.
    EXPECT_EQ(platform::WebGet::Settings().timeoutSeconds, 5.0);
}

TEST_F(RemoteText, AnOwnerThatGoesFirstStopsTheFetchAndStoresNothing) {
    loopback::Server server({&trusted_, {}, /*hold=*/true});
    GTil::PushInfo(*owner_, server.Url());
    // The wait that follows makes sure the request has reached the server; otherwise the owner
    // could go before there was anything to stop.
    Frame();
    while (server.Connections() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A scene change: the owner is destroyed while the server still holds the
    // connection. The long time-out shows the request was stopped, not waited out.
    GTil::settings.web.timeoutSeconds = 60;
    scene_->Destroy(owner_);
    // One frame after the destruction is all the waiting task gets to disappear.
    Frame();
    EXPECT_EQ(scene_->Tasks().PendingTasks(), 0u);
    server.Release();
    EXPECT_EQ(Stored(), Unchanged());
}

TEST_F(RemoteText, NoAddressMeansNoFetch) {
    GTil::settings.url = "";
    // Init is given no address and takes it from the settings, unlike PushInfo.
    GTil::Init(*owner_);
    EXPECT_EQ(scene_->Tasks().PendingTasks(), 0u);
    EXPECT_EQ(Stored(), Unchanged());
}

}  // namespace
