#pragma once
// A multicast callback, the stand-in for an event that several components
// listen to (the dialog controller's opened/closed events, a
// dialog's own events, a button's clicks). A listener may be bound to an owner
// object: once that owner is gone it is dropped rather than called, so a
// forgotten removal never calls into a destroyed component.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Handle.h"
#include "platform/Object.h"

template <typename... Args>
class Multicast {
  public:
    using Fn = std::function<void(Args...)>;

    Multicast() = default;
    Multicast(const Multicast&) = delete;
    Multicast& operator=(const Multicast&) = delete;

    // One listener per owner: adding again replaces the earlier one.
    void Add(const platform::Object& owner, Fn fn) {
        Remove(owner);
        listeners_.push_back({platform::Handle<const platform::Object>(&owner), true, std::move(fn)});
    }
    // A listener that lives as long as this multicast.
    void Add(Fn fn) { listeners_.push_back({{}, false, std::move(fn)}); }
    void Remove(const platform::Object& owner) {
        std::erase_if(listeners_, [&](const Listener& l) { return l.bound && l.owner.Get() == &owner; });
    }
    void Clear() { listeners_.clear(); }

    bool HasListeners() const {
        return std::any_of(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.Alive(); });
    }

    // Calls every live listener in the order they were added. A listener may
    // add or remove listeners; the change applies from the next raise.
    void Raise(Args... args) {
        std::erase_if(listeners_, [](const Listener& l) { return !l.Alive(); });
        const auto listeners = listeners_;
        for (const auto& l : listeners) {
            if (l.Alive()) l.fn(args...);
        }
    }

  private:
    struct Listener {
        platform::Handle<const platform::Object> owner;
        bool bound;
        Fn fn;
        bool Alive() const { return !bound || owner; }
    };
    std::vector<Listener> listeners_;
};
