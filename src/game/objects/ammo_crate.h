#pragma once
// An ammunition crate: the player who walks up to it (into its trigger) has the gun in his hand
// filled up to the spare rounds it came with, `charges` times at most; a full gun takes nothing
// and no charge. Its minimap marker goes off with its last charge.
#include "engine/audio/audio.h"
#include "engine/core/component_type.h"

class AmmoCrate : public fl::Component {
 public:
  int charges = 2;
  fl::Ref<fl::AudioSource> sound;   // played at each refill
  fl::Ref<fl::SceneObject> marker;  // on the minimap while charges are left

  static void describe(fl::TypeBuilder<AmmoCrate>& t);

 protected:
  void on_trigger_enter(fl::Collider& other) override;
};
