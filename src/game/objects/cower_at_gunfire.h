#pragma once
// A villager or the hostage: when shots are fired within `range`, its model (the ClipPlayer among
// its children) plays "cower" and any walk on its object stops, until `calmSeconds` pass without
// a shot near; then it goes back to the clip it played and walks on.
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
  void set_walking(bool on);
  fl::ClipPlayer* clips_ = nullptr;
  std::string calm_clip_;  // what the model played before the shooting
  double checked_ = 0;     // game time up to which shots were looked at
  float calm_left_ = 0;
};
