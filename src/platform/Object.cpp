/*
 * Keeps the tree links, transform and activity of a scene object. World values are not cached:
 * each call climbs the parents and combines their local values, so a moved parent shows at once in
 * its descendants. SetParent and SetActive read the old effective activity, make their change and
 * hand the old value to SetActiveInHierarchy, which fires hooks only if the result differs.
 * Setting walkDirty_ makes the scene rebuild its update list.
 */
#include "platform/Object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Scene.h"

namespace platform {
namespace {

Vec3 RotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * static_cast<float>(std::numbers::pi) / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

// Without a surrounding ConstructionScope the scene is null until Attach sets it, hence the null
// tests below.
Object::Object(std::string name, std::string kind)
    : name_(std::move(name)),
      kind_(std::move(kind)),
      scene_(Scene::Constructing()),
      layer_(Scene::ConstructingLayer()),
      alive_(std::make_shared<char>(0)) {}

Object::~Object() = default;

// Only ever reached for a class that does not override the hook (overrides
// never call these), so the answer holds for the object's whole life.
void Object::Update(float) {
    noUpdate_ = true;
    if (scene_) scene_->walkDirty_ = true;
}

void Object::FixedUpdate(float) {
    noFixedUpdate_ = true;
    if (scene_) scene_->walkDirty_ = true;
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
    // Moving an object under itself or its own descendant would close a cycle cut off from the
    // root.
    if (!parent || parent == parent_ || parent == this || parent->IsDescendantOf(this)) return;
    const Vec3 world = WorldPosition();
    const bool wasActive = IsActive();
    Object* old = parent_;
    auto it = std::find_if(old->children_.begin(), old->children_.end(),
                           [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase, which would otherwise delete this object in the
    // middle of its own method.
    std::unique_ptr<Object> self = std::move(*it);
    old->children_.erase(it);
    std::erase(old->childView_, this);
    parent_ = parent;
    layer_ = parent->layer_;
    parent->children_.push_back(std::move(self));
    parent->childView_.push_back(this);
    if (scene_) scene_->walkDirty_ = true;  // the walk follows tree order
    if (keepWorldPosition) SetWorldPosition(world);
    SetActiveInHierarchy(wasActive);
}

bool Object::IsDescendantOf(const Object* ancestor) const {
    for (const Object* p = parent_; p; p = p->parent_) {
        if (p == ancestor) return true;
    }
    return false;
}

Object* Object::FindChild(const std::string& name) const {
    for (Object* c : childView_) {
        if (c->name_ == name && !c->destroying_) return c;
    }
    for (Object* c : childView_) {
        if (Object* found = c->FindChild(name)) return found;
    }
    return nullptr;
}

// Scales, then rotates, then moves: local (3, 0) under a parent at (10, 0) with scale 2 and
// rotation 90 becomes (6, 0), then (0, 6), then (10, 6).
Vec3 Object::WorldPosition() const {
    if (!parent_) return localPosition;
    const Vec3 scale = parent_->WorldScale();
    const Vec3 scaled{localPosition.x * scale.x, localPosition.y * scale.y, localPosition.z * scale.z};
    return parent_->WorldPosition() + RotateZ(scaled, parent_->WorldRotation());
}

void Object::SetWorldPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    const Vec3 scale = parent_->WorldScale();
    const Vec3 v = RotateZ(world - parent_->WorldPosition(), -parent_->WorldRotation());
    // An axis the parent scales to zero cannot be inverted, so its local value becomes 0.
    localPosition = {scale.x != 0 ? v.x / scale.x : 0, scale.y != 0 ? v.y / scale.y : 0,
                     scale.z != 0 ? v.z / scale.z : 0};
}

Vec3 Object::WorldScale() const {
    if (!parent_) return localScale;
    const Vec3 p = parent_->WorldScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

float Object::WorldRotation() const {
    return parent_ ? parent_->WorldRotation() + localRotation : localRotation;
}

float Object::WorldAlpha() const {
    return parent_ ? parent_->WorldAlpha() * color.a : color.a;
}

bool Object::IsActive() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (!o->activeSelf_ || o->destroying_) return false;
    }
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = IsActive();
    activeSelf_ = active;
    if (scene_) scene_->walkDirty_ = true;
    SetActiveInHierarchy(wasActive);
}

void Object::SetActiveInHierarchy(bool wasActive) {
    const bool nowActive = IsActive();
    if (wasActive == nowActive || !scene_) return;
    // Tell every object in the subtree whose effective state changed, parents first.
    std::vector<Object*> subtree{this};
    // Children switched off themselves are skipped with their subtrees, as they were inactive
    // before and stay so. The list is complete before the first hook runs.
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Object* c : subtree[i]->childView_) {
            if (c->activeSelf_) subtree.push_back(c);
        }
    }
    if (!nowActive) scene_->OnDeactivated(*this);
    for (Object* o : subtree) {
        if (nowActive) {
            o->OnEnable();
            if (!o->started_) scene_->toStart_.emplace_back(o);
        } else {
            o->OnDisable();
        }
    }
}

}  // namespace platform
