/*
 * Plays a soldier's shouted call at his mouth, provided that both he and his squad have been quiet
 * long enough. The result tells the caller whether it was played.
 */
#include "framework/voice_calls.h"

#include <string>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "framework/enemy_squad.h"

namespace fw {

std::string_view clip_of(Call call) {
  switch (call) {
    case Call::Contact:
      return "voice_contact";
    case Call::Reloading:
      return "voice_reloading";
    case Call::ManDown:
      return "voice_man_down";
    case Call::Moving:
      return "voice_moving";
    case Call::Searching:
      return "voice_searching";
  }
  return "voice_contact";
}

bool VoiceCalls::call(Call call, const fl::Vec3& mouth, Squad& squad, double now) {
  // The squad is asked only once his own wait is over. A refused call leaves next_ as it was, so
  // he may try again at once.
  if (now < next_ || !squad.may_call(now, kSquadSpacing)) return false;
  next_ = now + kOwnSpacing;
  // A shout carries: full within 4 m and heard across the ground, a little different each time.
  static const fl::SoundOptions kShout{.min_distance = 4, .max_distance = 120, .pitch_variation = 0.04f,
                                       .volume_variation = 0.15f};
  fl::Application::current().audio().play_once(std::string(clip_of(call)), fl::AudioGroup::effects, mouth, kShout);
  return true;
}

}  // namespace fw
