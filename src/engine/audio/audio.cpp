/*
 * Looks up clips, keeps the volume mix and starts sounds through a backend that may be absent. An
 * AudioSource takes a voice number and a clip from the AudioSystem, then judges whether it is
 * playing from the clock, not from the backend, so game logic sees the same timing in silence.
 * Volume setters store their value and pass the whole mix on through apply_mix. Lookups are cached
 * by name, failed ones included.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/clip_file.h"
#include "engine/core/component_type.h"
#include "engine/core/engine_internal.h"
#include "engine/core/log.h"

namespace fl {

namespace {

// In the order of AudioGroup: group_named pairs the names with the values by index, and
// on_late_frame relies on entry 0 being effects.
constexpr std::array<const char*, 3> kGroupNames{"effects", "music", "interface"};

// The match is exact; an unknown name gives null.
const AudioGroup* group_named(const std::string& name) {
  static constexpr std::array<AudioGroup, 3> kGroups{AudioGroup::effects, AudioGroup::music, AudioGroup::interface};
  for (size_t i = 0; i < kGroups.size(); ++i)
    if (name == kGroupNames[i]) return &kGroups[i];
  return nullptr;
}

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

AudioSystem::AudioSystem(std::filesystem::path assets_dir)
    : sounds_dir_(assets_dir / "sounds"), music_dir_(assets_dir / "music") {}

void AudioSystem::set_backend(std::unique_ptr<AudioBackend> backend) {
  backend_ = std::move(backend);
  // Volumes may have been set before there was a backend, so a new one is given the current mix at
  // once.
  apply_mix();
}

// The returned pointer stays good for the life of the AudioSystem, since the map owns each Clip on
// the heap and entries are not removed.
const Clip* AudioSystem::clip(const std::string& name) {
  // A cached null is returned too, so a missing name is searched for and logged just once.
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  std::unique_ptr<Clip> c;
  if (!name.empty()) {
    // A negative length means the file could not be used. The wav is tried first, so it wins over
    // an ogg of the same name.
    if (double s = wav_seconds(sounds_dir_ / (name + ".wav")); s >= 0) {
      c.reset(new Clip{sounds_dir_ / (name + ".wav"), s, false});
    } else if (double m = ogg_seconds(music_dir_ / (name + ".ogg")); m >= 0) {
      c.reset(new Clip{music_dir_ / (name + ".ogg"), m, true});
    } else {
      log().info("missing sound: {}", name);
    }
  }
  return (clips_[name] = std::move(c)).get();
}

double AudioSystem::clip_length(const std::string& name) {
  const Clip* c = clip(name);
  return c ? c->seconds : 0;
}

void AudioSystem::set_global_volume(float v) {
  // Kept as given, while the player's volumes are clamped to 0..1.
  global_volume_ = v;
  apply_mix();
}

void AudioSystem::set_master_volume(float v) {
  master_volume_ = unit(v);
  apply_mix();
}

void AudioSystem::set_group_volume(AudioGroup group, float v) {
  group_volumes_[static_cast<int>(group)] = unit(v);
  apply_mix();
}

// A global volume of 0.5 and a master of 0.8 give 0.4 overall; group volumes stay separate for the
// backend to apply.
AudioMix AudioSystem::mix() const { return {global_volume_ * master_volume_, group_volumes_}; }

void AudioSystem::apply_mix() {
  if (backend_) backend_->set_mix(mix());
}

void AudioSystem::play_once(const std::string& name, AudioGroup group, const Vec3& position, float volume) {
  // Looked up before the backend is tested, because the lookup is what logs a missing clip.
  const Clip* c = clip(name);
  if (!c || !backend_) return;
  VoiceStart start;
  start.clip = c;
  start.volume = volume;
  start.group = group;
  start.position = position;
  backend_->play(new_voice(), start);  // the backend takes the voice back when it ends
}

void AudioSystem::update(const Vec3& listener_position, const Quat& listener_rotation) {
  if (!backend_) return;
  backend_->set_listener(listener_position, listener_rotation);
  backend_->update();
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("play_on_create", &AudioSource::play_on_create);
  t.field("group", &AudioSource::group);
  t.field("min_distance", &AudioSource::min_distance);
  t.field("max_distance", &AudioSource::max_distance);
  t.check([](const AudioSource& a) -> std::string {
    if (!group_named(a.group)) return "group \"" + a.group + "\" is not one of effects, music, interface";
    // Written as a negated condition so that NaN distances fail as well. Equal distances pass.
    if (!(a.min_distance > 0 && a.max_distance >= a.min_distance))
      return "min_distance must be above 0 and max_distance at least min_distance";
    return "";
  });
  t.op("play", &AudioSource::play);
  t.op("stop", &AudioSource::stop);
}
FL_REGISTER_COMPONENT(AudioSource)

void AudioSource::on_create() {
  if (play_on_create) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_late_frame() {
  // Only effects have a place in the world, so other groups send no positions.
  if (voice_ && group == kGroupNames[0] && is_playing())
    if (auto* b = engine().audio->backend()) b->set_position(voice_, object().transform.position());
}

void AudioSource::play() {
  auto& audio = *engine().audio;
  // Taken on the first play and reused by later ones. Numbers start at 1, which leaves 0 to mean
  // no voice yet.
  if (!voice_) voice_ = audio.new_voice();
  // The floor keeps the division below from meeting a zero or negative pitch.
  float p = std::max(pitch, 0.01f);
  const Clip* c = audio.clip(clip);
  // A 3 second clip at pitch 1.5 lasts 2. A missing clip gets 0, so it counts as ended at once
  // unless it loops.
  length_ = c ? c->seconds / p : 0;
  // Real time, so a change of game speed does not alter when the clip ends.
  started_at_ = clock().real_time();
  playing_ = true;
  auto* b = audio.backend();
  if (!b) return;
  if (!c) {
    // The voice may still be sounding an earlier clip, which must not outlast this call.
    b->stop(voice_);
    return;
  }
  // The group can be changed after the field check, so an unknown name falls back to effects.
  const AudioGroup* g = group_named(group);
  b->play(voice_, {c, volume, p, loop, g ? *g : AudioGroup::effects, min_distance, max_distance,
                   object().transform.position()});
}

void AudioSource::stop() {
  if (playing_ && voice_)
    if (auto* b = engine().audio->backend()) b->stop(voice_);
  playing_ = false;
}

bool AudioSource::is_playing() const {
  if (!playing_) return false;
  // A loop counts as playing until stop() is called, whatever its length.
  return loop || clock().real_time() - started_at_ < length_ - 1e-9;
}

void AudioSource::set_volume(float v) {
  volume = v;
  // Before the first play there is no voice to adjust; the stored volume is used when play()
  // starts one.
  if (voice_)
    if (auto* b = engine().audio->backend()) b->set_volume(voice_, v);
}

}  // namespace fl
