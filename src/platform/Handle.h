#pragma once
// A weak reference to a scene object: reads as empty once the object has been
// destroyed. Use it for any reference that can outlive its target (a socket's
// weapon, a weapon's socket, a task's owner).
#include <memory>

namespace platform {

template <typename T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <typename U>
    Handle(U* object) {  // NOLINT: converting from a pointer is the point
        if (object) {
            ptr_ = object;
            alive_ = object->AliveToken();
        }
    }
    template <typename U>
    Handle(const Handle<U>& other) : ptr_(other.RawUnchecked()), alive_(other.Token()) {}

    T* Get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

    T* RawUnchecked() const { return ptr_; }
    const std::weak_ptr<void>& Token() const { return alive_; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> alive_;
};

}  // namespace platform
