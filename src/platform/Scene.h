#pragma once
// The scene: owns the object tree and runs the frame. One frame, in order:
//   1. the frame begins (scheduler and game clock move to the new time);
//   2. pointer and key events are routed;
//   3. fixed-rate updates (capped catch-up), then per-frame updates;
//   4. due delayed tasks and sequence wake-ups run;
//   5. tweens advance;
//   6. the flush: new objects start, destroyed objects go, repeated until
//      nothing new appears.
// The tree changes only through Create, Destroy and SetParent; walks during the
// frame go over a snapshot, and deletion happens only at the flush.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Object.h"
#include "platform/Scheduler.h"
#include "platform/StateDump.h"
#include "platform/Tween.h"

namespace platform {

class TextureLibrary;

// What the application as a whole went through, for the few components that care.
enum class AppEvent { Pause, Resume, FocusGained, FocusLost, Quit };

class Scene {
  public:
    static constexpr float FIXED_STEP = 1.f / 50.f;
    static constexpr int MAX_FIXED_STEPS = 5;

    explicit Scene(GameClock& clock);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates an object under `parent` (nullptr: the world root, or the UI root
    // for Layer::UI). The object gets OnCreated at once.
    template <typename T, typename... Args>
    T* Create(Object* parent, Args&&... args) {
        ConstructionScope scope(this, parent ? parent->GetLayer() : Layer::World);
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        Attach(std::move(object), parent ? parent : &WorldRoot());
        return raw;
    }
    template <typename T, typename... Args>
    T* CreateUi(Object* parent, Args&&... args) {
        return Create<T>(parent ? parent : &UiRoot(), std::forward<Args>(args)...);
    }
    // Destroys the object and its children at the end of the frame.
    void Destroy(Object* object);

    Object& WorldRoot() { return *worldRoot_; }
    Object& UiRoot() { return *uiRoot_; }

    // The frame.
    void Tick(float dt);
    void Flush();
    void HandleInput(const InputEvent& event);
    void Render(Renderer& renderer, TextureLibrary* textures, Color clear);

    GameClock& Clock() { return clock_; }
    double Time() const { return clock_.Now(); }
    Scheduler& Tasks() { return scheduler_; }
    Tweens& GetTweens() { return tweens_; }
    bool BackPressedThisFrame() const { return backPressed_; }
    // A letter key (lower case) pressed this frame: the game's shortcuts.
    bool KeyPressedThisFrame(char key) const { return keysPressed_.find(key) != std::string::npos; }
    // What was typed this frame, in order; '\b' stands for each press of the
    // erase key.
    const std::string& TypedThisFrame() const { return typed_; }
    int ObjectCount() const { return objectCount_; }

    // Finds the first active object with this name in tree order (UI first);
    // "a.b" finds b below a.
    Object* Find(const std::string& path) const;
    // Visits every object (active or not), parents before children, UI last.
    void ForEach(const std::function<void(Object&)>& fn) const;

    // Once-per-scene services publish themselves by type.
    template <typename T>
    void Publish(T* service) {
        services_[std::type_index(typeid(T))] = Handle<Object>(service);
    }
    template <typename T>
    T* Published() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.Get());
    }

    // Application events go to listeners whose owner is still alive, in the
    // order they subscribed.
    void ListenApp(Object& owner, std::function<void(AppEvent)> fn);
    void RaiseApp(AppEvent event);

    StateDump& Dump() { return dump_; }

    // Everything routed input or a frame sets going runs between `open` and
    // `close`, so whoever keeps the game on disk can write each action once,
    // whole, when it is over (the objects it destroyed already marked so).
    void SetWorkBracket(std::function<void()> open, std::function<void()> close) {
        openWork_ = std::move(open);
        closeWork_ = std::move(close);
    }

    // Asks whoever runs the scene to quit the application after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Asks whoever runs the scene to replace it by scene `index` (0 the intro,
    // 1 the home scene) after this frame.
    void RequestScene(int index) { requestedScene_ = index; }
    int RequestedScene() const { return requestedScene_; }

    // The machine this scene runs on (set by whoever runs the scene; tests use
    // the headless backend). Components reach sound, haptics and the window here.
    void SetBackend(Backend* backend, TextureLibrary* textures) {
        backend_ = backend;
        textures_ = textures;
    }
    Backend* GetBackend() const { return backend_; }
    TextureLibrary* Textures() const { return textures_; }

    // The object the pointer is held on (pressed and not yet released).
    Object* PointerOwner() const { return pressed_.Get(); }
    // The topmost object under a canvas point that has a hit area.
    std::vector<Object*> HitTest(Vec2 canvas) const;

    // Used by Object's constructor.
    static Scene* Constructing();
    static Layer ConstructingLayer();

  private:
    class WorkBracket;
    friend class WorkBracket;
    friend class Object;
    struct ConstructionScope {
        ConstructionScope(Scene* scene, Layer layer);
        ~ConstructionScope();
        Scene* previousScene;
        Layer previousLayer;
    };
    void Attach(std::unique_ptr<Object> object, Object* parent);
    void Snapshot(std::vector<Object*>& out) const;
    // The frame's walk: the snapshot without the objects that have nothing to
    // do every frame, kept until the tree or an active state changes.
    void RebuildWalk();
    void StartPending();
    void DestroyNow(Object* object);
    void OnDeactivated(Object& object);

    GameClock& clock_;
    Scheduler scheduler_;
    Tweens tweens_;
    std::unique_ptr<Object> worldRoot_;
    std::unique_ptr<Object> uiRoot_;
    std::vector<Handle<Object>> toStart_;
    std::vector<Handle<Object>> toDestroy_;
    std::unordered_map<std::type_index, Handle<Object>> services_;
    Handle<Object> pressed_;
    std::vector<std::pair<Handle<Object>, std::function<void(AppEvent)>>> appListeners_;
    StateDump dump_;
    Backend* backend_ = nullptr;
    TextureLibrary* textures_ = nullptr;
    std::vector<Object*> walk_;
    bool walkDirty_ = true;
    float fixedAccumulator_ = 0;
    bool backPressed_ = false;
    std::string keysPressed_;
    std::string typed_;
    bool quitRequested_ = false;
    int requestedScene_ = -1;
    int objectCount_ = 0;
    std::function<void()> openWork_;
    std::function<void()> closeWork_;
};

}  // namespace platform
