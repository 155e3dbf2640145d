#pragma once
// SoundCaptions: lines at the foot of the player's view that say in words the sounds that matter
// when their source is not in sight: a soldier's call, an explosion, gunfire, footsteps close by
// behind the player; each with the way it came from ("↙ Explosion, behind left"). A saved setting of the
// player switches them on ("fireline.captions", 0 off, 1 on). The player's own sounds are not told.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "engine/store/pref_key.h"

namespace fl {
class Text;
}

namespace fw {

inline const fl::PrefKey<int> CaptionsKey{"fireline.captions", 0};

// The words of a sound worth a caption, "" for one that is not (clips by name: "explosion",
// "voice_contact_2", "footstep_dirt_1", "shot_rifle").
std::string caption_of(std::string_view clip);
// Where a sound came from, in words and an arrow: `degrees` as fw::bearing gives them.
std::string direction_of(float degrees);

class SoundCaptions : public fl::Component {
 public:
  std::vector<fl::Ref<fl::Text>> lines;  // newest at the front
  float seconds = 3;                     // a caption stays this long
  float footsteps_within = 8;            // metres: footsteps closer than this, behind, are told

  // What the lines say now, newest first.
  std::vector<std::string> shown() const;

  static void describe(fl::TypeBuilder<SoundCaptions>& t);

 protected:
  void on_enable() override;
  void on_disable() override;
  void on_frame() override;

 private:
  struct Caption {
    std::string what, line;
    float left;
  };
  void heard(const fl::PlayedSound& sound);
  void draw();
  int observer_ = 0;
  std::vector<Caption> captions_;
};

}  // namespace fw
