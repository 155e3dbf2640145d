/*
 * Crossfades beds of sound as the scene's time of day changes. The first frame notes each listed
 * source with its volume, then starts the current beds; later frames compare the time of day with
 * the one last handled and fade only on a change.
 */
#include "framework/ambience.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/render/lights.h"

namespace fw {

void Ambience::describe(fl::TypeBuilder<Ambience>& t) {
  t.field("day", &Ambience::day);
  t.field("dusk", &Ambience::dusk);
  t.field("night", &Ambience::night);
  t.field("fade_seconds", &Ambience::fade_seconds);
  t.check([](const Ambience& a) -> std::string { return a.fade_seconds >= 0 ? "" : "fade_seconds must not be below 0"; });
}
FL_REGISTER_COMPONENT(Ambience)

const std::vector<fl::Ref<fl::AudioSource>>& Ambience::beds_of(fl::TimeOfDay when) const {
  return when == fl::TimeOfDay::Night ? night : when == fl::TimeOfDay::Dusk ? dusk : day;
}

void Ambience::on_first_frame() {
  beds_.clear();
  // A source on several lists gets one entry, its level read before hear() sets any volume.
  for (const auto* list : {&day, &dusk, &night})
    for (const auto& ref : *list)
      if (fl::AudioSource* s = ref.get(); s && std::none_of(beds_.begin(), beds_.end(), [s](const Bed& b) {
            return b.source == s;
          }))
        beds_.push_back({s, s->volume});
  heard_.reset();
  on_frame();
}

void Ambience::on_frame() {
  fl::TimeOfDay now = fl::time_of_day(scenes());
  if (heard_ != now) hear(now);
}

void Ambience::hear(fl::TimeOfDay when) {
  heard_ = when;
  const auto& wanted = beds_of(when);
  for (Bed& bed : beds_) {
    bool in = std::any_of(wanted.begin(), wanted.end(), [&](const auto& ref) { return ref.get() == bed.source; });
    // A bed still playing is not restarted, only faded back towards its level.
    if (in && !bed.source->is_playing()) {
      bed.source->set_volume(0);
      bed.source->play();
    }
    bed.source->fade_to(in ? bed.level : 0, fade_seconds);
  }
}

}  // namespace fw
