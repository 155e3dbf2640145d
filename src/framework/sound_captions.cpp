/*
 * Listens to the sounds played and turns those that matter into short-lived lines of text. While
 * enabled, an observer passes each sound to heard(), which drops what the player causes, can't
 * hear or has no words for, and puts the rest at the front of captions_. on_frame() runs their
 * time down. Whatever changes the list must call draw(), which copies it into the Text widgets.
 */
#include "framework/sound_captions.h"

#include <algorithm>
#include <cmath>

#include "engine/app/application.h"
#include "engine/ui/widgets.h"
#include "framework/combat_hud.h"
#include "framework/player_controller.h"

namespace fw {

namespace {

// Nearer than this to the player's body or eyes, a sound is the player's own (steps, shots, reloads).
constexpr float kOwnSoundMetres = 1.5f;

struct Words {
  std::string_view prefix, words;
};
// The first prefix that fits wins, so the bare "voice_" has to stay below the longer voice
// entries: "voice_contact_2" gives "Contact!", while a call not listed gives "A soldier calls
// out".
constexpr Words kCaptions[] = {
    {"voice_contact", "Soldier: \"Contact!\""},   {"voice_reloading", "Soldier: \"Reloading!\""},
    {"voice_man_down", "Soldier: \"Man down!\""}, {"voice_moving", "Soldier: \"Moving!\""},
    {"voice_searching", "Soldier: \"Searching!\""}, {"voice_", "A soldier calls out"},
    {"explosion", "Explosion"},                    {"shot_", "Gunfire"},
    {"footstep", "Footsteps close by"},
};

bool is_footstep(std::string_view clip) { return clip.starts_with("footstep"); }

}  // namespace

std::string caption_of(std::string_view clip) {
  for (const auto& [prefix, words] : kCaptions)
    if (clip.starts_with(prefix)) return std::string(words);
  return "";
}

std::string direction_of(float degrees) {
  static const char* const kWays[] = {"\u2191 ahead",  "\u2197 ahead right",  "\u2192 right", "\u2198 behind right",
                                      "\u2193 behind", "\u2199 behind left", "\u2190 left",  "\u2196 ahead left"};
  // Rounds to the nearest of eight 45-degree sectors. The remainder may be negative, hence the + 8
  // below: -100 rounds to -2 and becomes 6, left; 180 and -180 both become 4, behind.
  int sector = static_cast<int>(std::lround(degrees / 45)) % 8;
  return kWays[(sector + 8) % 8];
}

void SoundCaptions::describe(fl::TypeBuilder<SoundCaptions>& t) {
  t.field("lines", &SoundCaptions::lines);
  t.field("seconds", &SoundCaptions::seconds);
  t.field("footsteps_within", &SoundCaptions::footsteps_within);
}
FL_REGISTER_COMPONENT(SoundCaptions)

void SoundCaptions::on_enable() {
  observer_ = app().audio().observe([this](const fl::PlayedSound& sound) { heard(sound); });
}

void SoundCaptions::on_disable() {
  // The observer holds a bare `this`, so it must not outlive the component's enabled time.
  app().audio().forget(observer_);
  captions_.clear();
  draw();
}

void SoundCaptions::heard(const fl::PlayedSound& sound) {
  if (sound.group != fl::AudioGroup::effects || prefs().get(CaptionsKey) != 1) return;
  std::string what = caption_of(sound.clip);
  PlayerController* player = PlayerController::current();
  fl::SceneObject* eye = player && player->camera ? player->camera.get() : nullptr;
  if (what.empty() || !eye) return;
  const fl::Vec3 at = eye->transform.position();
  const float metres = fl::distance(sound.position, at);
  // The nearer of eyes and body counts, as steps sound at the feet, farther from the camera than a
  // shot.
  const bool own = std::min(metres, fl::distance(sound.position, player->transform().position())) < kOwnSoundMetres;
  if (own || fl::gain_at(sound, at) <= 0.01f) return;
  const float degrees = bearing(at, eye->transform.forward(), sound.position);
  // Footsteps are told only from behind: at 90 degrees or more to either side, and within range.
  if (is_footstep(sound.clip) && (metres > footsteps_within || std::fabs(degrees) < 90)) return;
  std::string way = direction_of(degrees);
  std::string line = way.substr(0, way.find(' ')) + " " + what + ", " + way.substr(way.find(' ') + 1);
  // The same sound again refreshes its line (a burst of gunfire is one caption).
  std::erase_if(captions_, [&](const Caption& c) { return c.what == what; });
  // Newest goes first, so the resize below drops the oldest when there are more captions than
  // lines.
  captions_.insert(captions_.begin(), {what, line, seconds});
  if (captions_.size() > lines.size()) captions_.resize(lines.size());
  draw();
}

void SoundCaptions::on_frame() {
  if (captions_.empty()) return;
  for (auto& c : captions_) c.left -= static_cast<float>(clock().frame_time());
  auto gone = std::erase_if(captions_, [](const Caption& c) { return c.left <= 0; });
  if (gone > 0) draw();
}

void SoundCaptions::draw() {
  for (size_t i = 0; i < lines.size(); ++i)
    if (fl::Text* text = lines[i].get()) text->text = i < captions_.size() ? captions_[i].line : "";
}

std::vector<std::string> SoundCaptions::shown() const {
  std::vector<std::string> out;
  for (auto& c : captions_) out.push_back(c.line);
  return out;
}

}  // namespace fw
