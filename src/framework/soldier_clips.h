#pragma once
// SoldierClips: plays the clips of a soldier's model (the ClipPlayer among its children) from what
// the soldier does: idle while it stands, walk or run while it moves, aim while it holds the player in its sights, fire
// as it shoots, hit when a shot lands, die when it dies. The soldier's colliders still tip over when it dies
// (EnemyHealth); the model stays upright and falls by its own clip, then lies as a body.
#include "engine/core/component_type.h"
#include "engine/render/mesh_renderer.h"

namespace fw {

class EnemyBrain;
class EnemyHealth;

class SoldierClips : public fl::Component {
 public:
  float run_speed = 3;  // metres a second from which it runs rather than walks

  static void describe(fl::TypeBuilder<SoldierClips>& t);

 protected:
  void on_first_frame() override;
  void on_late_frame() override;

 private:
  template <typename T>
  T* sibling(T*& found) const;

  fl::ClipPlayer* clips_ = nullptr;
  EnemyHealth* health_ = nullptr;
  EnemyBrain* brain_ = nullptr;
  fl::Vec3 last_position_;
  float last_hit_points_ = 0;
  int last_shots_fired_ = 0;
  float once_left_ = 0;  // seconds still to play of a clip played once (hit, fire)
  bool dead_ = false;
  fl::Quat upright_;  // the model's rotation when the soldier died
};

}  // namespace fw
