#pragma once
// Class-wide registered instances: a static member that names one live component of its class.
//
//   static fw::ClassInstance<level_selection> Instance;   // on_create: Instance.set(*this);
//   static fw::KeepFirst<SoundManager> Instance;          // on_first_frame: Instance.keep(*this);
//
// Both read as null once the registered component's object is destroyed, and every application start
// empties them, so neither needs a destructor or a class reset of its own.
#include "engine/core/class_reset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw {

template <typename T>
class ClassInstance {
 public:
  ClassInstance() {
    fl::register_class_reset([this] { instance_ = nullptr; });
  }
  ClassInstance(const ClassInstance&) = delete;
  ClassInstance& operator=(const ClassInstance&) = delete;

  void set(T& component) { instance_ = fl::Ref<T>(&component.object(), &component); }

  T* get() const {
    T* instance = instance_.get();
    return instance && !instance->object().is_destroyed() ? instance : nullptr;
  }
  operator T*() const { return get(); }
  // Throws fl::MissingReference when none is registered.
  T* operator->() const {
    if (T* instance = get()) return instance;
    throw fl::MissingReference("no live instance is registered");
  }

 private:
  fl::Ref<T> instance_;
};

// The first copy survives scene loads; later copies remove their objects. A copy created on an
// object that a sibling component already removed is ignored.
template <typename T>
class KeepFirst : public ClassInstance<T> {
 public:
  // True when `component` is (or now becomes) the kept copy.
  bool keep(T& component) {
    fl::SceneObject& object = component.object();
    if (object.is_destroyed()) return false;
    if (T* first = this->get(); first && first != &component) {
      object.destroy();
      return false;
    }
    this->set(component);
    object.keep_across_loads();
    return true;
  }
};

}  // namespace fw
