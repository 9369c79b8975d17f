/*
 * Owns a world tree and a UI tree and runs them frame by frame. Attach queues active objects for
 * Start, Destroy marks a subtree and queues its top, and Flush works off both queues at two points
 * of a tick. Updates run over walk_, a cached list rebuilt when walkDirty_ reports a change.
 * HandleInput must run before the Tick of its frame, because Tick ends by clearing the stored
 * back, key and text input. Render sorts both trees into one back-to-front list.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <cmath>

#include "platform/DrawContext.h"

namespace platform {
namespace {
// The Object constructor reads these, so a component knows its scene and layer before Attach links
// it. Each thread has its own pair.
thread_local Scene* constructing = nullptr;
thread_local Layer constructingLayer = Layer::World;
}  // namespace

Scene* Scene::Constructing() {
    return constructing;
}
Layer Scene::ConstructingLayer() {
    return constructingLayer;
}

// Scopes nest: a constructor that creates further objects gets its own values back when the inner
// scope ends.
Scene::ConstructionScope::ConstructionScope(Scene* scene, Layer layer)
    : previousScene(constructing), previousLayer(constructingLayer) {
    constructing = scene;
    constructingLayer = layer;
}

Scene::ConstructionScope::~ConstructionScope() {
    constructing = previousScene;
    constructingLayer = previousLayer;
}

Scene::Scene(GameClock& clock) : clock_(clock) {
    {
        ConstructionScope scope(this, Layer::World);
        worldRoot_ = std::make_unique<Object>("world");
    }
    ConstructionScope scope(this, Layer::UI);
    uiRoot_ = std::make_unique<Object>("ui");
    // The roots never pass through Attach; marked as started, they also stay out of toStart_ if
    // they are switched off and on.
    worldRoot_->started_ = uiRoot_->started_ = true;
    // A scene made while the game clock already runs (every scene after the
    // first) waits from the clock's time, not from 0.
    scheduler_.BeginFrame(clock.Now());
}

Scene::~Scene() {
    // Destroy everything, children first, so OnDestroyed hooks still see their parents.
    for (Object* root : {uiRoot_.get(), worldRoot_.get()}) {
        while (!root->children_.empty()) DestroyNow(root->childView_.back());
    }
}

void Scene::Attach(std::unique_ptr<Object> object, Object* parent) {
    Object* raw = object.get();
    raw->scene_ = this;
    raw->parent_ = parent;
    raw->layer_ = parent->layer_;
    parent->children_.push_back(std::move(object));
    parent->childView_.push_back(raw);
    ++objectCount_;
    walkDirty_ = true;
    // The links are complete by now, so the hook can reach its parent and create children of its
    // own.
    raw->OnCreated();
    // An object that is inactive here gets neither OnEnable nor a queued Start;
    // SetActiveInHierarchy supplies both once it becomes active.
    if (raw->IsActive()) {
        raw->OnEnable();
        toStart_.emplace_back(raw);
    }
}

// Ends the object's activity at once but leaves it in memory until the next Flush, so a method may
// destroy its own object and still return normally. Null, the roots and objects already marked are
// ignored.
void Scene::Destroy(Object* object) {
    if (!object || object->destroying_ || object == worldRoot_.get() || object == uiRoot_.get()) return;
    const bool wasActive = object->IsActive();
    // Mark the whole subtree first: from now on none of it counts as active.
    std::vector<Object*> subtree{object};
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Object* c : subtree[i]->childView_) subtree.push_back(c);
    }
    // The hooks run before the flags are set: IsActive is false for a marked object, so in the
    // other order no OnDisable would fire.
    if (wasActive) {
        OnDeactivated(*object);
        for (Object* o : subtree) {
            if (o->IsActive()) o->OnDisable();
        }
    }
    for (Object* o : subtree) o->destroying_ = true;
    walkDirty_ = true;
    // Only the top is queued, as DestroyNow takes the children with it.
    toDestroy_.emplace_back(object);
}

void Scene::OnDeactivated(Object& object) {
    scheduler_.OnOwnerDeactivated(object);
    // This is called once for the top of a subtree, so the pressed object may lie anywhere beneath
    // it. Clearing it means no drag, release or click follows.
    if (Object* p = pressed_.Get(); p && (p == &object || p->IsDescendantOf(&object))) pressed_.Reset();
}

// Deletes immediately, so it is called only from Flush and the scene's destructor, never while
// walk_ is being iterated.
void Scene::DestroyNow(Object* object) {
    // Children before parents.
    while (!object->childView_.empty()) DestroyNow(object->childView_.back());
    object->OnDestroyed();
    tweens_.Kill(*object);
    Object* parent = object->parent_;
    auto it = std::find_if(parent->children_.begin(), parent->children_.end(),
                           [object](const auto& c) { return c.get() == object; });
    // The local owner keeps the object in memory while the lists are updated and the alive token
    // is dropped; the object is deleted when this function returns.
    std::unique_ptr<Object> owned = std::move(*it);
    parent->children_.erase(it);
    std::erase(parent->childView_, object);
    owned->alive_.reset();
    --objectCount_;
    walkDirty_ = true;  // the walk must never hold a deleted object
}

void Scene::StartPending() {
    // Parents were queued before their children, so starting in queue order
    // starts parents first.
    while (!toStart_.empty()) {
        std::vector<Handle<Object>> batch;
        // Start may create or activate objects, which append to toStart_. The swap keeps that from
        // disturbing the loop, and the outer loop picks them up.
        batch.swap(toStart_);
        for (auto& h : batch) {
            Object* o = h.Get();
            // An entry may be a duplicate, or its object may be gone or inactive by now. An
            // inactive one loses its place here and is queued again when it is activated.
            if (!o || o->started_ || !o->IsActive()) continue;
            o->started_ = true;
            o->Start();
        }
    }
}

void Scene::Flush() {
    // Start can destroy objects and OnDestroyed can create them, so one pass is not enough. Hooks
    // must not refill the queues endlessly, or this never returns.
    while (!toStart_.empty() || !toDestroy_.empty()) {
        StartPending();
        std::vector<Handle<Object>> batch;
        batch.swap(toDestroy_);
        for (auto& h : batch) {
            // The handle is empty if an ancestor earlier in the batch already took this object
            // with it.
            if (Object* o = h.Get()) DestroyNow(o);
        }
    }
}

// Lists both trees breadth-first, with the output vector doubling as the queue: a world holding A
// and B, where A holds C, gives world, A, B, C, then the UI tree. Inactive and marked children are
// left out with everything beneath them.
void Scene::Snapshot(std::vector<Object*>& out) const {
    out.clear();
    for (Object* root : {worldRoot_.get(), uiRoot_.get()}) {
        out.push_back(root);
        for (size_t i = out.size() - 1; i < out.size(); ++i) {
            for (Object* c : out[i]->childView_) {
                if (c->activeSelf_ && !c->destroying_) out.push_back(c);
            }
        }
    }
}

void Scene::RebuildWalk() {
    Snapshot(walk_);
    // An object drops out only after both base hooks have been reached, so one that overrides
    // either hook stays in the list.
    std::erase_if(walk_, [](const Object* o) { return o->noUpdate_ && o->noFixedUpdate_; });
    walkDirty_ = false;
}

// Opens the scene's work bracket for one call; the close taken at opening
// runs even if the bracket is changed meanwhile, so the two always pair.
class Scene::WorkBracket {
  public:
    explicit WorkBracket(Scene& scene) : close_(scene.closeWork_) {
        if (scene.openWork_) scene.openWork_();
    }
    ~WorkBracket() {
        if (close_) close_();
    }
    WorkBracket(const WorkBracket&) = delete;
    WorkBracket& operator=(const WorkBracket&) = delete;

  private:
    std::function<void()> close_;
};

// The first Flush gives new objects their Start before their first Update; the second removes what
// this frame destroyed, before Tick returns.
void Scene::Tick(float dt) {
    WorkBracket bracket(*this);
    // Input for this frame has already been routed by HandleInput; the back
    // key stays "down this frame" until the end of the frame.
    clock_.Advance(dt);
    // Input is dropped here as well, or a key pressed during the pause would reach the first
    // running frame. Queued starts and destructions wait until the clock runs again.
    if (clock_.IsPaused()) {
        backPressed_ = false;
        keysPressed_.clear();
        typed_.clear();
        return;
    }
    scheduler_.BeginFrame(clock_.Now());
    Flush();

    // Built before the walk and not touched by it: what changes the tree
    // during the walk only marks it for the next frame.
    if (walkDirty_) RebuildWalk();
    fixedAccumulator_ += dt;
    int steps = 0;
    // Time left over is carried on: a frame worth 2.5 steps runs two and leaves half a step for
    // the next frame. At the step limit the whole remainder is discarded instead.
    while (fixedAccumulator_ >= FIXED_STEP && steps < MAX_FIXED_STEPS) {
        for (Object* o : walk_) {
            // A hook may have switched off or destroyed an object later in the list. Destroyed
            // ones are only marked until Flush, so the pointers stay valid and this test skips
            // them.
            if (!o->noFixedUpdate_ && o->IsActive()) o->FixedUpdate(FIXED_STEP);
        }
        fixedAccumulator_ -= FIXED_STEP;
        ++steps;
    }
    if (steps == MAX_FIXED_STEPS) fixedAccumulator_ = 0;  // a stall never spirals
    for (Object* o : walk_) {
        if (!o->noUpdate_ && o->IsActive()) o->Update(dt);
    }
    scheduler_.RunDue();
    tweens_.Advance(dt);
    Flush();
    backPressed_ = false;
    keysPressed_.clear();
    typed_.clear();
}

// Returns the objects under a canvas point, topmost first, an order HandleInput relies on.
std::vector<Object*> Scene::HitTest(Vec2 canvas) const {
    struct Hit {
        Object* object;
        int layer, order;
        size_t index;
    };
    std::vector<Object*> all;
    Snapshot(all);
    std::vector<Hit> hits;
    for (size_t i = 0; i < all.size(); ++i) {
        Object* o = all[i];
        if (o->hitSize.x <= 0 || o->hitSize.y <= 0 || !o->IsActive()) continue;
        const Vec2 c = Camera::ToCanvas(o->layer_, o->WorldPosition());
        const Vec3 s = o->WorldScale();
        const float ppu = Camera::PixelsPerUnit(o->layer_);
        // With hitSize 2, scale 1.5 and 100 pixels per unit the box is 300 pixels wide. A mirrored
        // object has a negative scale, and without abs its box would contain no point.
        const float w = std::abs(o->hitSize.x * s.x) * ppu, h = std::abs(o->hitSize.y * s.y) * ppu;
        if (Rect{c.x - w / 2, c.y - h / 2, w, h}.Contains(canvas)) {
            hits.push_back({o, o->layer_ == Layer::UI ? 1 : 0, o->drawOrder, i});
        }
    }
    // UI above the world, then higher draw order, then later in tree order.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        return a.index > b.index;
    });
    std::vector<Object*> out;
    for (const Hit& h : hits) out.push_back(h.object);
    return out;
}

void Scene::HandleInput(const InputEvent& event) {
    WorkBracket bracket(*this);
    auto pointerFor = [&](Object* o) {
        return PointerEvent{event.position, Camera::FromCanvas(o->layer_, event.position)};
    };
    switch (event.kind) {
        // The press is offered from the top down until an object takes it. That object then
        // receives the drags and the release wherever the pointer goes; if none takes it, moves
        // and the release do nothing.
        case InputEvent::Kind::PointerDown: {
            pressed_.Reset();
            for (Object* o : HitTest(event.position)) {
                if (o->OnPress(pointerFor(o))) {
                    pressed_ = Handle<Object>(o);
                    break;
                }
            }
            break;
        }
        case InputEvent::Kind::PointerMove:
            if (Object* o = pressed_.Get(); o && o->IsActive()) o->OnDrag(pointerFor(o));
            break;
        case InputEvent::Kind::PointerUp: {
            Object* o = pressed_.Get();
            // Cleared before the hooks run, so the press is already over for whatever they do.
            pressed_.Reset();
            if (!o || !o->IsActive()) break;
            o->OnRelease(pointerFor(o));
            // OnRelease may have switched off or destroyed the object, and then no click follows.
            if (!o->IsActive()) break;
            for (Object* hit : HitTest(event.position)) {
                if (hit == o) {
                    o->OnClick(pointerFor(o));
                    break;
                }
                if (hit->hitSize.x > 0) break;  // something else is on top
            }
            break;
        }
        case InputEvent::Kind::Wheel:
            for (Object* o : HitTest(event.position)) {
                if (o->OnWheel(pointerFor(o), event.amount)) break;
            }
            break;
        // Back, keys and text are only stored, for the scene's objects to read during the next
        // Tick.
        case InputEvent::Kind::Back:
            backPressed_ = true;
            break;
        case InputEvent::Kind::Key:
            keysPressed_ += event.key;
            break;
        case InputEvent::Kind::Text:
            typed_ += event.text;
            break;
        case InputEvent::Kind::Erase:
            // Erasing is stored within the text to keep its place among the letters: a, erase, b
            // becomes "a\bb".
            typed_ += '\b';
            break;
        default:
            break;
    }
}

void Scene::Render(Renderer& renderer, TextureLibrary* textures, Color clear) {
    struct Item {
        Object* object;
        int layer, order;
        size_t index;
        Vec3 pos, scale;
        float rotation, alpha;
    };
    std::vector<Item> items;
    // Walk the tree top-down carrying the world transform.
    struct Frame {
        Object* object;
        Vec3 pos, scale;
        float rotation, alpha;
        bool overUi;
    };
    std::vector<Frame> stack;
    size_t index = 0;
    for (Object* root : {worldRoot_.get(), uiRoot_.get()}) {
        stack.push_back({root, root->localPosition, root->localScale, root->localRotation, root->color.a,
                         root->drawOverUi});
        while (!stack.empty()) {
            Frame f = stack.back();
            stack.pop_back();
            // World is 0, UI is 1 and anything over the UI is 2. The flag passes down the stack,
            // so children are lifted along with their parent.
            const int layer = f.overUi ? 2 : f.object->layer_ == Layer::UI ? 1 : 0;
            items.push_back(
                {f.object, layer, f.object->drawOrder, index++, f.pos, f.scale, f.rotation, f.alpha});
            const auto& kids = f.object->childView_;
            // Pushed in reverse so that they pop in list order. The index then runs parent, first
            // child, its descendants, next child, and on equal draw orders a later sibling is
            // drawn over an earlier one.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                Object* c = *it;
                if (!c->activeSelf_ || c->destroying_) continue;
                // The same arithmetic as Object::WorldPosition, which HitTest uses; the two must
                // agree, or objects would be hit away from where they are drawn.
                const Vec3 scaled{c->localPosition.x * f.scale.x, c->localPosition.y * f.scale.y,
                                  c->localPosition.z * f.scale.z};
                const float r = f.rotation * 3.14159265f / 180.f;
                const float cs = std::cos(r), sn = std::sin(r);
                const Vec3 pos{f.pos.x + scaled.x * cs - scaled.y * sn,
                               f.pos.y + scaled.x * sn + scaled.y * cs, f.pos.z + scaled.z};
                const Vec3 scale{f.scale.x * c->localScale.x, f.scale.y * c->localScale.y,
                                 f.scale.z * c->localScale.z};
                stack.push_back({c, pos, scale, f.rotation + c->localRotation, f.alpha * c->color.a,
                                 f.overUi || c->drawOverUi});
            }
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });
    renderer.BeginFrame(clear);
    for (const Item& it : items) {
        // The object's own layer picks the projection, not the sorting layer, so a world object
        // lifted over the UI keeps its place and size.
        const Layer layer = it.object->layer_;
        const float ppu = Camera::PixelsPerUnit(layer);
        DrawContext ctx{
            renderer,    textures, Camera::ToCanvas(layer, it.pos), {it.scale.x * ppu, it.scale.y * ppu},
            it.rotation, it.alpha};
        it.object->Draw(ctx);
    }
    renderer.EndFrame();
}

void Scene::ListenApp(Object& owner, std::function<void(AppEvent)> fn) {
    appListeners_.emplace_back(Handle<Object>(&owner), std::move(fn));
}

void Scene::RaiseApp(AppEvent event) {
    WorkBracket bracket(*this);
    // Entries whose owner is gone are removed here, not at the owner's destruction, so the list
    // can hold stale ones between events.
    std::erase_if(appListeners_, [](const auto& l) { return !l.first; });
    const auto listeners = appListeners_;  // a listener may subscribe another
    for (const auto& [owner, fn] : listeners) {
        if (owner) fn(event);
    }
}

// Searches active objects, the UI tree first and the levels nearest the root first. Only the first
// dot splits the path: "a.b" finds b at any depth beneath a, while "a.b.c" looks beneath a for an
// object named "b.c". Only the first match for the head is tried.
Object* Scene::Find(const std::string& path) const {
    const auto dot = path.find('.');
    const std::string head = path.substr(0, dot);
    Object* found = nullptr;
    for (Object* root : {uiRoot_.get(), worldRoot_.get()}) {
        std::vector<Object*> queue{root};
        for (size_t i = 0; i < queue.size() && !found; ++i) {
            for (Object* c : queue[i]->childView_) {
                if (!c->IsActive()) continue;
                if (c->name_ == head) {
                    found = c;
                    break;
                }
                queue.push_back(c);
            }
        }
        if (found) break;
    }
    if (!found || dot == std::string::npos) return found;
    // The rest names a descendant of what was found, active ones only.
    std::string rest = path.substr(dot + 1);
    std::vector<Object*> queue{found};
    for (size_t i = 0; i < queue.size(); ++i) {
        for (Object* c : queue[i]->childView_) {
            if (!c->IsActive()) continue;
            if (c->name_ == rest) return c;
            queue.push_back(c);
        }
    }
    return nullptr;
}

// Visits inactive and marked objects too, but not the roots. A child list is being iterated while
// fn runs, so fn must not add or move objects; Destroy leaves the lists as they are until Flush.
void Scene::ForEach(const std::function<void(Object&)>& fn) const {
    for (Object* root : {worldRoot_.get(), uiRoot_.get()}) {
        std::vector<Object*> queue{root};
        for (size_t i = 0; i < queue.size(); ++i) {
            for (Object* c : queue[i]->childView_) {
                fn(*c);
                queue.push_back(c);
            }
        }
    }
}

}  // namespace platform
