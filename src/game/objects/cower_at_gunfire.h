#pragma once
// A villager or the hostage standing about: when shots are fired within `range`, its model (the
// ClipPlayer among its children) plays "cower" until `calmSeconds` pass without a shot near, then
// goes back to the clip it played. One that walks a route (`char_walk`) keeps walking.
#include <string>

#include "engine/core/component_type.h"
#include "engine/render/mesh_renderer.h"

class CowerAtGunfire : public fl::Component {
 public:
  float range = 25;
  float calmSeconds = 4;

  bool cowering() const { return calm_left_ > 0; }
  static void describe(fl::TypeBuilder<CowerAtGunfire>& t);

 protected:
  void on_first_frame() override;
  void on_late_frame() override;

 private:
  bool walking() const;
  fl::ClipPlayer* clips_ = nullptr;
  std::string calm_clip_;  // what the model played before the shooting
  double checked_ = 0;     // game time up to which shots were looked at
  float calm_left_ = 0;
};
