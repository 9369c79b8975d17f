#pragma once
// The base of the components that exist once per scene and are reached
// through T::Instance() (the sprite catalogue, the wall, the ad wrapper, the
// analytics manager). Each one publishes itself in its scene when it is made;
// Instance() keeps the live one it found and initialises it on first use.
// When the recorded one has gone with its scene, the next call finds the one
// of the scene that replaced it. Nothing is ever created here: with no T in
// the scene, Instance() is null.
#include <cstddef>
#include <string>

#include "platform/Handle.h"
#include "platform/Object.h"
#include "platform/Scene.h"

template <typename T>
class SceneSingleton : public platform::Object {
  public:
    static inline platform::Handle<T> instance;

    bool initialized = false;
    // Runs once, the first time the instance is asked for.
    virtual void Initialize() {}

    static T* Instance() {
        if (T* live = instance.Get()) return live;
        return Record(latest_.Get());
    }
    // The same, looking in a given scene.
    static T* Instance(platform::Scene& scene) {
        if (T* live = instance.Get(); live && &live->GetScene() == &scene) return live;
        return Record(scene.Published<SceneSingleton>());
    }

  protected:
    explicit SceneSingleton(std::string name = {}, std::string kind = {})
        : Object(std::move(name), std::move(kind)) {
        // Published under the base type: T is not made yet, so nothing may
        // treat this as a T before Instance() is asked.
        if (platform::Scene* scene = platform::Scene::Constructing()) scene->Publish<SceneSingleton>(this);
        latest_ = platform::Handle<SceneSingleton>(this);
    }

  private:
    static T* Record(SceneSingleton* base) {
        T* found = static_cast<T*>(base);
        instance = platform::Handle<T>(found);
        if (found && !found->initialized) {
            found->initialized = true;
            found->Initialize();
        }
        return found;
    }

    static inline platform::Handle<SceneSingleton> latest_;
};

// The class-wide `instance` of a once-per-scene component that has a base of
// its own and so cannot be a SceneSingleton, or of an interface such a
// component implements. The component sets it itself (`instance = this` when
// made); it publishes the component in its scene and reads null once the
// component is gone, so nobody is left holding a destroyed one. It reads like
// the pointer it replaces: `T::instance->X()`, `if (T::instance)`,
// `T* t = T::instance`.
template <typename T>
class SceneInstance {
  public:
    template <typename Live>
    SceneInstance& operator=(Live* live) {
        if (live) live->GetScene().template Publish<Live>(live);
        owner_ = platform::Handle<platform::Object>(live);
        live_ = live;
        return *this;
    }
    SceneInstance& operator=(std::nullptr_t) {
        owner_ = nullptr;
        live_ = nullptr;
        return *this;
    }
    operator T*() const { return owner_.Get() != nullptr ? live_ : nullptr; }
    T* operator->() const { return *this; }
    T& operator*() const { return *static_cast<T*>(*this); }

  private:
    platform::Handle<platform::Object> owner_;
    T* live_ = nullptr;
};
