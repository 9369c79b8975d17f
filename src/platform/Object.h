#pragma once
// The scene object. A scene is a tree of these; game components derive from
// Object, so "a piece belongs to the cell whose child it is" holds literally.
// The scene owns every object: create them through Scene::Create, destroy them
// with Destroy (applied at the end of the frame, children included).
//
// Lifecycle, in order: OnCreated (at once, already attached to its parent),
// OnEnable (if active), Start (at the next flush, before the first Update;
// parents before children), Update / FixedUpdate every frame while active,
// OnDisable / OnEnable on changes of the active state, OnDestroyed (children
// before parents).
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {

class Scene;
class DrawContext;

struct PointerEvent {
    Vec2 canvas;  // canvas pixels, y down
    Vec3 world;   // the same point in the receiving object's layer
};

class Object {
  public:
    explicit Object(std::string name = {}, std::string kind = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Identity.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Kind() const { return kind_; }
    Scene& GetScene() const { return *scene_; }
    Layer GetLayer() const { return layer_; }
    const std::shared_ptr<void>& AliveToken() const { return alive_; }

    // Tree.
    Object* Parent() const { return parent_; }
    const std::vector<Object*>& Children() const { return childView_; }
    // Moves this object under another parent; keeps its local transform unless
    // keepWorldPosition is set.
    void SetParent(Object* parent, bool keepWorldPosition = false);
    bool IsDescendantOf(const Object* ancestor) const;
    Object* FindChild(const std::string& name) const;  // depth-first, any depth

    // Transform and look.
    Vec3 localPosition;
    float localRotation = 0;  // degrees about z, counter-clockwise
    Vec3 localScale{1, 1, 1};
    Color color;  // multiplies the drawing; alpha is inherited by children
    int drawOrder = 0;
    // Drawn, with its children, after the whole UI layer (a piece carried
    // over the bars); draw orders still sort among such objects.
    bool drawOverUi = false;
    // Size of the pointer-hit area in local units, centred on the position;
    // zero means the pointer passes through.
    Vec2 hitSize;

    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    Vec3 WorldScale() const;
    float WorldRotation() const;
    float WorldAlpha() const;

    // Activity.
    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActive() const;  // active and every ancestor active, and not being destroyed
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }

    // Hooks. Pointer handlers answer whether they took the event.
    virtual void OnCreated() {}
    virtual void Start() {}
    // Most objects have nothing to do every frame: the base versions mark the
    // object so the frame's walk leaves it out from then on. An override must
    // therefore never call Object::Update or Object::FixedUpdate.
    virtual void Update(float dt);
    virtual void FixedUpdate(float dt);
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroyed() {}
    // The pointer went down over this object; true takes the pointer, so drags
    // and the release go here.
    virtual bool OnPress(const PointerEvent&) { return false; }
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnRelease(const PointerEvent&) {}
    // Released over the same object it was pressed on.
    virtual void OnClick(const PointerEvent&) {}
    // The mouse wheel turned over this object by `notches` (positive: away
    // from the player); true takes it, false lets the objects beneath see it.
    virtual bool OnWheel(const PointerEvent&, float /*notches*/) { return false; }
    // Draws this object only (not its children).
    virtual void Draw(DrawContext&) const {}

  private:
    friend class Scene;
    void SetActiveInHierarchy(bool wasActive);

    std::string name_;
    std::string kind_;
    Scene* scene_ = nullptr;
    Layer layer_ = Layer::World;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<Object*> childView_;
    std::shared_ptr<void> alive_;
    bool activeSelf_ = true;
    bool started_ = false;
    bool destroying_ = false;
    bool noUpdate_ = false;       // its Update is the base one
    bool noFixedUpdate_ = false;  // its FixedUpdate is the base one
};

}  // namespace platform
