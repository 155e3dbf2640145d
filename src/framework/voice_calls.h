#pragma once
// What a soldier calls out, heard from where he stands (the positional sounds voice_<call>, of
// several takes): "contact" when he sees the player, "reloading", "man down" when a comrade falls,
// "moving" when he runs for new cover or goes round, "searching" when he looks for the player.
// A man does not repeat himself within a few seconds, and his squad never shouts over itself.
#include <string_view>

#include "engine/core/math.h"

namespace fw {

class Squad;

enum class Call { Contact, Reloading, ManDown, Moving, Searching };

std::string_view clip_of(Call call);  // "voice_contact", ...

class VoiceCalls {
 public:
  static constexpr double kOwnSpacing = 4;    // seconds between two calls of one man
  static constexpr double kSquadSpacing = 1;  // seconds between two calls in one squad

  // Calls out from `mouth` unless he or his squad just did; whether he did.
  bool call(Call call, const fl::Vec3& mouth, Squad& squad, double now);

 private:
  double next_ = 0;
};

}  // namespace fw
