#pragma once
// What the objective trigger zones share: the result scene they end on, and the HUD's progress
// image "img_fill" that standing objectives fill as their stay events (one per physics step) add up.
#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace objective {

inline constexpr const char* kResultScene = "level_end";

// A mission without the progress image simply shows no progress.
inline void set_fill(float amount) {
  if (fl::SceneObject* o = fl::Component::find("img_fill"))
    if (auto* image = o->get_component<fl::Image>()) image->set_fill_amount(amount);
}

}  // namespace objective
