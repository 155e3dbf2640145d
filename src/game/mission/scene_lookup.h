#pragma once
// Widgets of mission scene objects looked up by name ("t_soldierText", "health_slider", ...).
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mission {

// The component T on the active object `name`, or null when there is none.
template <typename T>
T* find_widget(std::string_view name) {
  fl::SceneObject* o = fl::Component::find(name);
  return o ? o->get_component<T>() : nullptr;
}

// The same for objects every mission scene has: a missing one stops the current operation with
// an error that names it, instead of touching nothing.
template <typename T>
T& required_widget(std::string_view name) {
  if (T* w = find_widget<T>(name)) return *w;
  throw fl::MissingReference("the scene has no active object \"" + std::string(name) + "\" with the widget it needs");
}

}  // namespace mission
