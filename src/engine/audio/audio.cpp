/*
 * Turns requests to play a named sound into a chosen take on a numbered voice, and keeps each
 * voice's muffling in step with the listener's surroundings. AudioSource calls AudioSystem::play,
 * which finds the sound in a cache filled from disk on first use, tells the observers and then
 * starts the backend. update, called once a frame, moves the listener, refreshes the room and then
 * re-filters the voices. Voices are recorded only while a backend is set; without one, play still
 * returns a length, and AudioSource judges from that and the real clock whether it is playing.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/audio/clip_file.h"
#include "engine/core/component_type.h"
#include "engine/core/engine_internal.h"
#include "engine/core/log.h"

namespace fl {

namespace {

// In the same order as kGroups in group_named, which matches the two by index.
constexpr std::array<const char*, 4> kGroupNames{"effects", "music", "interface", "ambience"};

const AudioGroup* group_named(const std::string& name) {
  static constexpr std::array<AudioGroup, 4> kGroups{AudioGroup::effects, AudioGroup::music, AudioGroup::interface,
                                                     AudioGroup::ambience};
  for (size_t i = 0; i < kGroups.size(); ++i)
    if (name == kGroupNames[i]) return &kGroups[i];
  return nullptr;
}

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A wall takes about 4 dB off a sound and most of its highs; an outside bed heard from indoors
// loses a little more.
constexpr float kWallGain = 0.6f, kWallHighs = 0.12f;
constexpr float kIndoorsGain = 0.5f, kIndoorsHighs = 0.15f;
constexpr double kMuffleSeconds = 0.15;  // a sound going behind a wall dulls over this long

}  // namespace

AudioSystem::AudioSystem(std::filesystem::path assets_dir)
    : sounds_dir_(assets_dir / "sounds"), music_dir_(assets_dir / "music") {}

// Voices of the previous backend are forgotten, and the new one gets the current volumes at once.
void AudioSystem::set_backend(std::unique_ptr<AudioBackend> backend) {
  backend_ = std::move(backend);
  voices_.clear();
  apply_mix();
}

// Plain and numbered WAV files are gathered together, and numbering stops at the first gap: with
// door.wav, door_1.wav and door_3.wav, the last is not found. An Ogg file is used only when no WAV
// could be played, the sounds folder before the music folder.
std::optional<Sound> AudioSystem::load(const std::string& name) {
  namespace fs = std::filesystem;
  Sound s;
  auto take = [&](const fs::path& file) {
    WavCheck check = check_wav(file);
    if (check.fault.empty())
      s.takes.push_back({file, check.seconds, false});
    else
      log().info("sound file {} cannot be played: {}", file.filename().string(), check.fault);
  };
  if (fs::exists(sounds_dir_ / (name + ".wav"))) take(sounds_dir_ / (name + ".wav"));
  for (int k = 1; fs::exists(sounds_dir_ / fmt::format("{}_{}.wav", name, k)); ++k)
    take(sounds_dir_ / fmt::format("{}_{}.wav", name, k));
  for (const fs::path& file : {sounds_dir_ / (name + ".ogg"), music_dir_ / (name + ".ogg")}) {
    if (!s.takes.empty() || !fs::exists(file)) continue;
    if (double seconds = ogg_seconds(file); seconds >= 0)
      s.takes.push_back({file, seconds, true});
    else
      log().info("sound file {} cannot be played: not Ogg Vorbis", file.filename().string());
  }
  if (s.takes.empty()) {
    log().info("missing sound: {}", name);
    return std::nullopt;
  }
  for (const Clip& c : s.takes) s.seconds = std::max(s.seconds, c.seconds);
  return s;
}

// A miss is cached as well, so the disk is searched and the log written once for a name; a file
// added later is not noticed. Map entries stay where they are as others are added, so the returned
// pointer remains good. The empty name is a silent miss.
Sound* AudioSystem::find(const std::string& name) {
  auto it = sounds_.find(name);
  if (it == sounds_.end()) it = sounds_.emplace(name, name.empty() ? std::nullopt : load(name)).first;
  return it->second ? &*it->second : nullptr;
}

const Sound* AudioSystem::sound(const std::string& name) { return find(name); }

double AudioSystem::clip_length(const std::string& name) {
  const Sound* s = sound(name);
  return s ? s->seconds : 0;
}

// Not clamped, unlike the player's volumes below.
void AudioSystem::set_global_volume(float v) {
  global_volume_ = v;
  apply_mix();
}

void AudioSystem::set_master_volume(float v) {
  master_volume_ = unit(v);
  apply_mix();
}

void AudioSystem::set_group_volume(AudioGroup group, float v) {
  // Ambience has no slot in group_volumes_, so its index would lie past the end of the array.
  if (group == AudioGroup::ambience) group = AudioGroup::effects;
  group_volumes_[static_cast<int>(group)] = unit(v);
  apply_mix();
}

AudioMix AudioSystem::mix() const { return {global_volume_ * master_volume_, group_volumes_}; }

void AudioSystem::apply_mix() {
  if (backend_) backend_->set_mix(mix());
}

// The mode is not kept here, so it has to be set after the backend.
void AudioSystem::set_hrtf(HrtfMode mode) {
  if (backend_) backend_->set_hrtf(mode);
}

double AudioSystem::play(int voice, const std::string& name, AudioGroup group, const Vec3& position,
                         const SoundOptions& options) {
  // Stopping comes before the lookup, so a missing sound leaves the voice silent.
  stop(voice);
  Sound* s = find(name);
  if (!s) return 0;
  int count = static_cast<int>(s->takes.size());
  int pick = 0;
  // With three takes and take 1 played last, the draw gives 0 or 1, and the 1 is moved up to 2.
  // The upper limit covers a draw that lands on the very end of its range.
  if (count > 1) {
    // Any take but the last one: pick among the others and step over it.
    pick = std::min(static_cast<int>(chance_.uniform(0, static_cast<float>(count - 1))), count - 2);
    if (s->last >= 0 && pick >= s->last) ++pick;
  }
  s->last = pick;
  const Clip& take = s->takes[pick];
  // The floor keeps the division below away from zero: a take of 2 s at pitch 0.5 lasts 4 s.
  float pitch = std::max(options.pitch, 0.01f), volume = options.volume;
  if (options.pitch_variation > 0)
    pitch *= 1 + chance_.uniform(-options.pitch_variation, options.pitch_variation);
  if (options.volume_variation > 0) volume *= 1 - chance_.uniform(0, options.volume_variation);
  double seconds = take.seconds / pitch;
  const bool placed = group == AudioGroup::effects;
  // Observers are told before the backend is checked, so they hear of sounds in a silent game too.
  // They must not call observe or forget from here, as that would change the list being walked.
  for (auto& [id, observer] : observers_)
    observer({name, group, placed ? position : Vec3{}, volume, options.min_distance, options.max_distance});
  if (!backend_) return seconds;
  constexpr double kNever = std::numeric_limits<double>::infinity();
  // A loop never runs out by time, so it stays in voices_ until it is stopped or replaced.
  Voice& v = voices_[voice] = Voice{group, position, Ref<SceneObject>(options.maker, options.maker),
                                    options.loop ? kNever : now_ + seconds};
  backend_->play(voice, {&take, volume, pitch, options.loop, group, options.min_distance, options.max_distance,
                         position});
  // A sound that starts behind a wall is muffled from its first moment.
  if (group == AudioGroup::effects && wall_between(walls_, ear_, position, options.maker)) v.muffle = 1;
  // An ambience bed takes the listener's present indoors share at once, so it does not start clear
  // and then jump.
  if (group == AudioGroup::ambience) v.muffle = listener_.indoors();
  send_filter(voice, v);
  return seconds;
}

void AudioSystem::stop(int voice) {
  // A voice that has ended or was never started is not in the map, and the backend is not troubled
  // with it.
  if (voices_.erase(voice) && backend_) backend_->stop(voice);
}

void AudioSystem::set_volume(int voice, float volume) {
  if (backend_ && voices_.count(voice)) backend_->set_volume(voice, volume);
}

void AudioSystem::set_position(int voice, const Vec3& position) {
  auto it = voices_.find(voice);
  // Only effects have a place. Finding the voice also proves that a backend is set, since play
  // records voices only with one and set_backend clears them.
  if (it == voices_.end() || it->second.group != AudioGroup::effects) return;
  it->second.position = position;
  backend_->set_position(voice, position);
}

int AudioSystem::observe(std::function<void(const PlayedSound&)> observer) {
  observers_.emplace_back(next_observer_, std::move(observer));
  return next_observer_++;
}

void AudioSystem::forget(int observer) {
  std::erase_if(observers_, [&](const auto& o) { return o.first == observer; });
}

// With min_distance 2 and max_distance 10, a listener 8 m away hears 2/8, a quarter of the volume;
// at 50 m the distance counts as 10 and gives a fifth. min_distance must be above 0 and no greater
// than max_distance.
float gain_at(const PlayedSound& sound, const Vec3& listener) {
  if (sound.group != AudioGroup::effects) return sound.volume;
  float d = std::clamp(distance(sound.position, listener), sound.min_distance, sound.max_distance);
  return sound.volume * sound.min_distance / d;
}

void AudioSystem::play_once(const std::string& name, AudioGroup group, const Vec3& position,
                            const SoundOptions& options) {
  SoundOptions once = options;
  // The caller never learns the voice number, so it could not stop a loop.
  once.loop = false;
  play(new_voice(), name, group, position, once);  // the backend takes the voice back when it ends
}

void AudioSystem::update(const Vec3& listener_position, const Quat& listener_rotation, double seconds) {
  if (!backend_) return;
  now_ += seconds;
  ear_ = listener_position;
  backend_->set_listener(listener_position, listener_rotation);
  RoomMix before = listener_.mix();
  // The room comes before the voices, because ambience is muffled by the indoors share worked out
  // here. The old blend is kept so that the backend hears only of changes.
  listener_.update(walls_, listener_position, seconds);
  if (listener_.mix() != before) backend_->set_room(listener_.mix());
  hear_voices(listener_position, seconds);
  backend_->update();
}

// Each effect is tested for a wall between it and the listener, and eases towards being muffled
// or clear; the beds of the open air are muffled as far as the listener is indoors.
void AudioSystem::hear_voices(const Vec3& listener, double seconds) {
  // The share of a full change made in this update: at 1/60 s it is about 0.11, so a sound is
  // fully muffled after nine frames.
  float step = static_cast<float>(seconds / kMuffleSeconds);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    // No stop is sent for a voice that has run out, as the backend takes ended voices back itself.
    if (now_ >= v.ends_at) {
      it = voices_.erase(it);
      continue;
    }
    if (v.group == AudioGroup::effects) {
      float target = wall_between(walls_, listener, v.position, v.maker.get()) ? 1.0f : 0.0f;
      v.muffle = v.muffle < target ? std::min(target, v.muffle + step) : std::max(target, v.muffle - step);
    } else if (v.group == AudioGroup::ambience) {
      v.muffle = listener_.indoors();
    }
    send_filter(it->first, v);
    ++it;
  }
}

// Needs a backend; both callers have checked for one. An effect half muffled gets a gain of 1 -
// 0.4 * 0.5 = 0.8 and highs of 1 - 0.88 * 0.5 = 0.56. A new voice starts with both values at 0, so
// a clear one sends nothing.
void AudioSystem::send_filter(int voice, Voice& v) {
  if (v.muffle == v.filtered) return;
  v.filtered = v.muffle;
  bool wall = v.group == AudioGroup::effects;
  float gain = 1 - (1 - (wall ? kWallGain : kIndoorsGain)) * v.muffle;
  float highs = 1 - (1 - (wall ? kWallHighs : kIndoorsHighs)) * v.muffle;
  backend_->set_filter(voice, gain, highs);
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
  t.field("pitch_variation", &AudioSource::pitch_variation);
  t.field("volume_variation", &AudioSource::volume_variation);
  // An empty string means the fields are valid. The ranges are written as negated conditions so
  // that a NaN fails them too. A pitch_variation below 1 keeps the varied pitch above 0 in
  // AudioSystem::play.
  t.check([](const AudioSource& a) -> std::string {
    if (!group_named(a.group)) return "group \"" + a.group + "\" is not one of effects, music, interface, ambience";
    if (!(a.min_distance > 0 && a.max_distance >= a.min_distance))
      return "min_distance must be above 0 and max_distance at least min_distance";
    if (!(a.pitch_variation >= 0 && a.pitch_variation < 1 && a.volume_variation >= 0 && a.volume_variation <= 1))
      return "pitch_variation must be from 0 to below 1 and volume_variation from 0 to 1";
    return "";
  });
  t.op("play", &AudioSource::play);
  t.op("stop", &AudioSource::stop);
}
FL_REGISTER_COMPONENT(AudioSource)

void AudioSource::on_create() {
  if (play_on_create) play();
}

// Nothing here takes the sound up again when the component is enabled; it needs another play.
void AudioSource::on_disable() { stop(); }

void AudioSource::on_late_frame() {
  if (!voice_ || !is_playing()) return;
  auto& audio = *engine().audio;
  audio.set_position(voice_, object().transform.position());
  if (fade_rate_ == 0) return;
  // Real time, so a fade keeps its pace whatever the game speed.
  float step = fade_rate_ * static_cast<float>(clock().real_frame_time());
  float v = volume < fade_target_ ? std::min(fade_target_, volume + step) : std::max(fade_target_, volume - step);
  // The step is cut off at the target, so the two become exactly equal and the comparison is
  // sound.
  if (v == fade_target_) fade_rate_ = 0;
  set_volume(v);
  if (fade_rate_ == 0 && v <= 0) stop();
}

void AudioSource::play() {
  auto& audio = *engine().audio;
  // One voice number serves this source for good, so playing again cuts off what it was playing.
  if (!voice_) voice_ = audio.new_voice();
  // A running fade is dropped, but volume keeps the value the fade had reached, and this play
  // starts from it.
  fade_rate_ = 0;
  const AudioGroup* g = group_named(group);
  SoundOptions options{volume, pitch, loop, min_distance, max_distance, pitch_variation, volume_variation, &object()};
  // A missing sound gives a length of 0, so unless it loops it counts as ended at once.
  length_ = audio.play(voice_, clip, g ? *g : AudioGroup::effects, object().transform.position(), options);
  started_at_ = clock().real_time();
  playing_ = true;
}

void AudioSource::stop() {
  if (playing_ && voice_) engine().audio->stop(voice_);
  playing_ = false;
  fade_rate_ = 0;
}

// playing_ stays set when a sound runs out by itself; the elapsed time then gives the answer.
bool AudioSource::is_playing() const {
  if (!playing_) return false;
  return loop || clock().real_time() - started_at_ < length_ - 1e-9;
}

// The field is updated even with no voice yet, so the next play uses it.
void AudioSource::set_volume(float v) {
  volume = v;
  if (voice_) engine().audio->set_volume(voice_, v);
}

void AudioSource::fade_to(float v, float seconds) {
  fade_target_ = v;
  // From 0.8 to 0.2 over 3 s the rate is 0.2 a second, and on_late_frame does the rest. With no
  // duration, no sound playing or no difference the rate is 0, and the volume is set right away
  // below.
  fade_rate_ = seconds > 0 && is_playing() ? std::abs(v - volume) / seconds : 0;
  if (fade_rate_ > 0) return;
  set_volume(v);
  if (v <= 0) stop();
}

}  // namespace fl
