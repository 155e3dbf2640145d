#pragma once
// FloatingHealthBar: an enemy's bar above its head, from the Slider on the same object. Hidden
// until the first hit takes the slider below its top (and once it is empty); shown, it turns to
// the camera and keeps the same small size on screen at any distance, its `fill` child shrinking
// toward the left as the hit points go. Its meshes are the object's children.
#include "engine/core/component_type.h"

namespace fw {

class FloatingHealthBar : public fl::Component {
 public:
  fl::Ref<fl::SceneObject> fill;  // a child one unit wide, centred: scaled across by the share left
  float width_pixels = 36;        // on a picture 720 lines high, through the camera's own view

  // Whether the bar shows now (the slider was hit and is not empty).
  bool shown() const { return shown_; }
  static void describe(fl::TypeBuilder<FloatingHealthBar>& t);

 protected:
  void on_late_frame() override;

 private:
  void show(bool on);
  bool shown_ = true;  // as the scene has the meshes: hidden on the first frame
};

}  // namespace fw
