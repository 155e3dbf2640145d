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
  if (now < next_ || !squad.may_call(now, kSquadSpacing)) return false;
  next_ = now + kOwnSpacing;
  fl::Application::current().audio().play_once(std::string(clip_of(call)), fl::AudioGroup::effects, mouth);
  return true;
}

}  // namespace fw
