#pragma once
// Moves toward `target`, never past it; stays on it and follows it. Where the level has a
// navigation mesh under both, it goes around what stands between them along the mesh's path.
#include <vector>

#include "engine/core/component_type.h"

class move_towasdssss : public fl::Component {
 public:
  fl::Ref<fl::SceneObject> target;
  float speed = 2;
  static void describe(fl::TypeBuilder<move_towasdssss>& t);

 protected:
  void on_frame() override;

 private:
  // The path's corners still ahead, nearest first, without the target itself.
  void plan(const fl::Vec3& at, const fl::Vec3& goal);
  std::vector<fl::Vec3> corners_;
  fl::Vec3 planned_for_{};
  double replan_at_ = 0;
  bool planned_ = false;
};
