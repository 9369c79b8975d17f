/*
 * Runs owner-bound delayed tasks and coroutine sequences from one queue ordered by due time, then
 * by order of adding. Queue entries hold ids, not pointers: RunDue looks the id up and skips an
 * entry whose task or sequence is gone, so cancelling never has to search the queue. A sequence
 * goes round a loop: Resume runs the body to its next wait, the wait calls WakeAt, and WakeAt
 * queues the entry that leads RunDue back to Resume. BeginFrame must come before RunDue, since it
 * sets the time and frame number that RunDue compares against.
 */
#include "platform/Scheduler.h"

#include <exception>

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    Log::Error("a timed sequence threw; stopping the game");
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The coroutine suspends at its end rather than freeing itself, so its frame lives until
        // it is destroyed here or in the destructor.
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::HandleType h) const {
    Sequence* seq = h.promise().sequence;
    seq->WakeAt(seq->scheduler_.Now() + seconds, true);
}

void NextFrame::await_suspend(Routine::HandleType h) const {
    Sequence* seq = h.promise().sequence;
    // The entry is due at once; only the frame check in RunDue holds it back until the next frame.
    seq->WakeAt(seq->scheduler_.Now(), true);
}

// ---- Sequence ----

Sequence::Sequence(Object& owner, std::function<Routine()> body)
    : scheduler_(owner.GetScene().Tasks()),
      owner_(&owner),
      body_(std::move(body)),
      id_(scheduler_.nextId_++) {
    scheduler_.sequences_[id_] = this;
}

Sequence::~Sequence() {
    scheduler_.sequences_.erase(id_);
}

bool Sequence::IsFinished() const {
    return routine_.Get() && routine_.Get().done();
}

void Sequence::Start() {
    Object* owner = owner_.Get();
    if (!owner || !owner->IsActive()) return;  // like any owner-bound work, a dead owner runs nothing
    // A running sequence that sits in a wait gets past this check, so Start cuts that wait short.
    if (running_ && !suspended_) return;       // already running (or inside its own body)
    if (!routine_.Get()) {
        routine_ = body_();
        // The coroutine is created suspended, so this pointer is set before any wait in the body
        // reads it.
        routine_.Get().promise().sequence = this;
    }
    if (routine_.Get().done()) return;
    running_ = true;
    Resume();
}

void Sequence::Stop() {
    running_ = false;
    ++generation_;
}

void Sequence::Reset() {
    Stop();
    suspended_ = false;
    routine_ = Routine();
}

void Sequence::Resume() {
    // Outdates a wake-up still queued. A wait queued at generation 1, then Stop (2) and Start (3):
    // the old entry carries 1 and is skipped.
    ++generation_;
    suspended_ = false;
    auto handle = routine_.Get();
    handle.resume();
    // The body may have destroyed its owner (and so this sequence) — but never
    // the object itself before the end of the frame, so `this` is still valid.
    if (handle.done()) running_ = false;
}

void Sequence::WakeAt(double time, bool /*nextFrameOnly*/) {
    suspended_ = true;
    // After a Stop from inside the body, the next wait only marks the place and queues nothing; a
    // later Start goes on from there.
    if (running_) scheduler_.Push(time, true, id_, generation_);
}

// ---- Scheduler ----

void Scheduler::Push(double due, bool isWake, uint64_t id, uint64_t generation) {
    queue_.push(Entry{due, nextOrder_++, frame_, isWake, id, generation});
}

void Scheduler::Schedule(Object& owner, double delay, std::function<void()> task) {
    const uint64_t id = nextId_++;
    tasks_.emplace(id, Task{Handle<Object>(&owner), std::move(task)});
    Push(now_ + (delay > 0 ? delay : 0), false, id, 0);
}

void Scheduler::BeginFrame(double now) {
    now_ = now;
    ++frame_;
}

void Scheduler::RunDue() {
    // Entries added while running belong to this frame and wait for the next.
    std::vector<Entry> later;
    while (!queue_.empty() && queue_.top().due <= now_) {
        const Entry e = queue_.top();
        queue_.pop();
        if (e.frameAdded >= frame_) {
            // Pushing it straight back would put it on top again and the loop would never end.
            later.push_back(e);
            continue;
        }
        if (e.isWake) {
            auto it = sequences_.find(e.id);
            if (it == sequences_.end()) continue;
            Sequence* seq = it->second;
            if (!seq->running_ || seq->generation_ != e.generation || !seq->suspended_) continue;
            Object* owner = seq->owner_.Get();
            if (!owner || !owner->IsActive()) {
                seq->Stop();
                continue;
            }
            seq->Resume();
        } else {
            auto it = tasks_.find(e.id);
            if (it == tasks_.end()) continue;
            // Moved out and erased before the call, because the task may schedule or cancel others
            // and so change the map.
            Task task = std::move(it->second);
            tasks_.erase(it);
            Object* owner = task.owner.Get();
            if (owner && owner->IsActive()) task.fn();
        }
    }
    for (const Entry& e : later) queue_.push(e);
}

void Scheduler::OnOwnerDeactivated(const Object& owner) {
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        Object* o = it->second.owner.Get();
        if (!o || o == &owner || o->IsDescendantOf(&owner)) {
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [id, seq] : sequences_) {
        Object* o = seq->owner_.Get();
        if (!o || o == &owner || o->IsDescendantOf(&owner)) seq->Stop();
    }
}

}  // namespace platform
