#pragma once
// Ref<T>: a weak handle to an engine object that tests false once the object is destroyed.
#include <cassert>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null reference reads naturally
  Ref(T* object) {        // NOLINT: raw pointers from the engine convert implicitly
    if (object != nullptr) {
      weak_ = std::weak_ptr<const Object>(object->weak_from_this());
      raw_ = object;
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  // False when null, when the object was destroyed, or when its memory is gone.
  explicit operator bool() const { return Alive(); }
  bool Alive() const {
    return raw_ != nullptr && !weak_.expired() && !static_cast<const Object*>(raw_)->IsDestroyed();
  }

  // The object, even if destroyed, as long as its memory lives; null otherwise.
  T* Get() const { return raw_ != nullptr && !weak_.expired() ? raw_ : nullptr; }
  T* operator->() const {
    T* object = Get();
    assert(object != nullptr && "Ref used after its object's memory was released");
    return object;
  }
  T& operator*() const { return *operator->(); }

  // A strong reference that keeps the memory alive (for waiting work).
  std::shared_ptr<T> Lock() const {
    auto strong = weak_.lock();
    return strong ? std::shared_ptr<T>(strong, raw_) : nullptr;
  }

  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  std::weak_ptr<const Object> weak_;
  T* raw_ = nullptr;
};

}  // namespace engine
