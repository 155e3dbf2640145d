#pragma once
// Ambience: the open air a level stands in, as beds of sound (looping AudioSources of the
// "ambience" group: wind, birds, insects, a road far off, a distant fight) for each time of day.
// The beds of the scene's time of day fade in as the level starts; when the time of day changes
// they crossfade to the other time's. A bed may be heard at several times of day.
#include <optional>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "engine/render/world_light.h"

namespace fw {

class Ambience : public fl::Component {
 public:
  std::vector<fl::Ref<fl::AudioSource>> day, dusk, night;
  float fade_seconds = 3;

  static void describe(fl::TypeBuilder<Ambience>& t);

 protected:
  void on_first_frame() override;  // the scene's time of day is set by now
  void on_frame() override;

 private:
  struct Bed {
    fl::AudioSource* source;
    float level;  // its volume in the scene, what it fades in to
  };
  void hear(fl::TimeOfDay when);
  const std::vector<fl::Ref<fl::AudioSource>>& beds_of(fl::TimeOfDay when) const;

  std::vector<Bed> beds_;
  std::optional<fl::TimeOfDay> heard_;
};

}  // namespace fw
