#pragma once
// A stored reference to a scene object or to a component on one. It goes empty when the
// object is destroyed, so a component never touches a dead object through a field.
#include <memory>
#include <stdexcept>
#include <string>

namespace fl {

class SceneObject;

// Thrown when code uses a reference that the scene left empty or whose object is gone. The frame
// loop catches it, logs it with the component that failed, and goes on with the next one.
struct MissingReference : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::shared_ptr<SceneObject> handle_of(SceneObject* object);

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // `target` lives on (or is) `owner`.
  Ref(SceneObject* owner, T* target) : owner_(handle_of(owner)), target_(owner ? target : nullptr) {}

  T* get() const { return owner_.expired() ? nullptr : target_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T& deref() const {
    T* p = get();
    if (!p) throw MissingReference("a reference that the scene must set is empty or its object is gone");
    return *p;
  }
  std::weak_ptr<SceneObject> owner_;
  T* target_ = nullptr;
};

}  // namespace fl
