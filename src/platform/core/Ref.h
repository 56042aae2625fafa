#pragma once
// Weak references to scene objects and components. A Ref reads as none (null) once the thing it
// names has been destroyed, so designer fields, class-wide fields and camera targets never dangle.

#include <cassert>
#include <cstddef>
#include <memory>

namespace fl {

struct LifeBlock {
  bool alive = true;
};

// Base of everything a Ref can point at: its life block outlives it and tells Refs it is gone.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<LifeBlock>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { life_->alive = false; }

  const std::shared_ptr<LifeBlock>& Life() const { return life_; }

 private:
  std::shared_ptr<LifeBlock> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->Life() : nullptr) {}
  Ref(T& p) : Ref(&p) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.Get()), life_(ptr_ ? other.Block() : nullptr) {}

  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "use of a reference to a destroyed object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNone() const { return Get() == nullptr; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  const std::shared_ptr<LifeBlock>& Block() const { return life_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeBlock> life_;
};

}  // namespace fl
