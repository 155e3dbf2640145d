#pragma once
#include <string>

#include "engine/core/scene_object.h"

namespace fw {

// The first live T on `object` or the nearest ancestor that has one.
template <typename T>
T* live_in_ancestors(fl::SceneObject& object) {
  for (fl::SceneObject* o = &object; o; o = o->parent())
    if (auto* c = o->get_component<T>(); c && c->active_and_enabled()) return c;
  return nullptr;
}

// Whether `object` or one of its ancestors carries `tag`.
inline bool tagged_in_ancestors(const fl::SceneObject& object, const std::string& tag) {
  for (const fl::SceneObject* o = &object; o; o = o->parent())
    if (o->tag == tag) return true;
  return false;
}

}  // namespace fw
