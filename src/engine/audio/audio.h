#pragma once
// Audio: AudioSource components play named sounds through a backend. A sound is one event heard
// in several takes: assets/sounds/<name>.wav, or <name>_1.wav, <name>_2.wav, ... of which each
// play picks one at random, never the one played last (WAV effects are mono, so they can be placed
// in the world); or a streamed Ogg Vorbis piece, assets/sounds/<name>.ogg (an ambience bed) or
// assets/music/<name>.ogg. Without a backend the game is silent but still knows each take's
// length, so a sound stops "playing" when it would have ended; tests and the headless game run so.
//
// Given the level's walls (set_walls), the system listens to the place as well: the room the
// listener stands in sets the reverb, and a sound with a wall between it and the listener is
// muffled.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/acoustics.h"
#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"

namespace fl {

// Each group but ambience has its own volume setting. Effects sound from their object's place in
// the world; music, the interface and ambience beds are heard the same wherever the listener is.
// Ambience goes with the effects volume, and is muffled while the listener is indoors.
enum class AudioGroup { effects, music, interface, ambience };
constexpr int kVolumeGroups = 3;  // effects, music, interface

struct Clip {
  std::filesystem::path file;
  double seconds = 0;     // at pitch 1
  bool streamed = false;  // Ogg Vorbis, decoded as it plays
};

// How a sound is played. The variations spread repeated plays: the pitch by up to that fraction
// either way, the volume down by up to that fraction.
struct SoundOptions {
  float volume = 1, pitch = 1;
  bool loop = false;
  float min_distance = 1, max_distance = 100;  // effects: full volume within, no quieter beyond
  float pitch_variation = 0, volume_variation = 0;
  SceneObject* maker = nullptr;  // what makes the sound: its own colliders never muffle it
};

// What a backend is told when a voice starts.
struct VoiceStart {
  const Clip* clip = nullptr;
  float volume = 1, pitch = 1;
  bool loop = false;
  AudioGroup group = AudioGroup::effects;
  float min_distance = 1, max_distance = 100;
  Vec3 position;
};

// The gains every voice is heard with: `overall` is the game's own global volume times the
// player's master volume; each group adds the player's volume for it.
struct AudioMix {
  float overall = 1;
  std::array<float, kVolumeGroups> groups{1, 1, 1};
  float group(AudioGroup g) const { return groups[static_cast<int>(g == AudioGroup::ambience ? AudioGroup::effects : g)]; }
};

// A sound that has just started, as those who listen in are told of it (whatever the backend, even
// when the game is silent). Music and interface sounds have no place.
struct PlayedSound {
  std::string_view clip;
  AudioGroup group = AudioGroup::effects;
  Vec3 position;
  float volume = 1;
  float min_distance = 1, max_distance = 100;
};

// How loud `sound` reaches a listener at `listener`, as a share of its own volume times that
// volume: effects fall off with the inverse of the distance from `min_distance` on and no
// further beyond `max_distance`, the backend's falloff; music and the interface do not fall off.
float gain_at(const PlayedSound& sound, const Vec3& listener);

// Head-related filtering for headphones: never, when the device says it is headphones, always.
enum class HrtfMode { off, automatic, on };

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(int voice, const VoiceStart& start) = 0;
  virtual void stop(int voice) = 0;
  virtual void set_volume(int voice, float volume) = 0;
  virtual void set_position(int voice, const Vec3& position) = 0;
  virtual void set_listener(const Vec3& position, const Quat& rotation) = 0;
  virtual void set_mix(const AudioMix& mix) = 0;
  // The voice's direct sound through a low-pass: `gain` in all, the highs down to `gain_hf` of that.
  virtual void set_filter(int /*voice*/, float /*gain*/, float /*gain_hf*/) {}
  // The reverb effects are heard through: the rooms' settings blended by these weights.
  virtual void set_room(const RoomMix& /*mix*/) {}
  virtual void set_hrtf(HrtfMode /*mode*/) {}
  // Once a frame: refills the music streams and takes back the voices that have ended.
  virtual void update() = 0;
};

// A sound by name and its takes; `seconds` is the longest take's.
struct Sound {
  std::vector<Clip> takes;
  double seconds = 0;
  int last = -1;  // the take played last
};

class AudioSystem {
 public:
  explicit AudioSystem(std::filesystem::path assets_dir);
  void set_backend(std::unique_ptr<AudioBackend> backend);
  AudioBackend* backend() const { return backend_.get(); }
  // The level's walls: rays through them give the room and what is muffled. Unset: open air.
  void set_walls(SoundRay walls) { walls_ = std::move(walls); }

  // The sound of that name; null when there is none. A missing sound, or a file that cannot be
  // played (its take is left out), is logged once, even when the game is silent.
  const Sound* sound(const std::string& name);
  // Seconds of the sound's longest take at pitch 1; 0 for a sound that does not exist.
  double clip_length(const std::string& name);

  // The game's own volume (it mutes the sound while paused).
  float global_volume() const { return global_volume_; }
  void set_global_volume(float v);
  // The player's settings, 0..1; they multiply with the game's volume and each other.
  void set_master_volume(float v);
  void set_group_volume(AudioGroup group, float v);
  AudioMix mix() const;
  void set_hrtf(HrtfMode mode);

  int new_voice() { return next_voice_++; }
  // Starts a take of `sound` on `voice` (stopping what it played); returns the seconds the take
  // plays at its pitch (one pass of a loop), or 0 (and the voice silent) when there is no such sound.
  double play(int voice, const std::string& sound, AudioGroup group, const Vec3& position,
                   const SoundOptions& options = {});
  void stop(int voice);
  void set_volume(int voice, float volume);
  void set_position(int voice, const Vec3& position);
  // A sound that needs no AudioSource of its own (a bullet striking a wall): it plays once, at
  // `position` when it is an effect.
  void play_once(const std::string& sound, AudioGroup group, const Vec3& position, const SoundOptions& options = {});

  // Once a frame, after the game's frame: the listener stands where the camera is. `seconds`
  // since the last update paces the crossfades between rooms and the muffling.
  void update(const Vec3& listener_position, const Quat& listener_rotation, double seconds = 1.0 / 60);
  // The room the listener was last heard in, and the blend the reverb is at.
  Room room() const { return listener_.room(); }
  // The room a listener with his ear at `ear` would be heard in.
  Room room_at(const Vec3& ear) const { return classify_room(walls_, ear); }
  const RoomMix& room_mix() const { return listener_.mix(); }

  // Tells `observer` of every sound that starts from now on, until forget() with what this returns.
  // An observer must not start sounds itself.
  int observe(std::function<void(const PlayedSound&)> observer);
  void forget(int observer);

 private:
  struct Voice {
    AudioGroup group = AudioGroup::effects;
    Vec3 position;
    Ref<SceneObject> maker;
    double ends_at = 0;  // of the system's own time; never for a loop
    float muffle = 0;    // how far behind a wall, eased
    float filtered = 0;  // the muffle last sent to the backend
  };
  Sound* find(const std::string& name);
  std::optional<Sound> load(const std::string& name);
  void apply_mix();
  void hear_voices(const Vec3& listener, double seconds);
  // Tells the backend the voice's filter, when its muffling has changed.
  void send_filter(int voice, Voice& v);

  std::filesystem::path sounds_dir_, music_dir_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, std::optional<Sound>> sounds_;  // empty for a name that has no file
  std::map<int, Voice> voices_;
  SoundRay walls_;
  Vec3 ear_;  // where the listener was last
  ListenerPlace listener_;
  Random chance_{0x50D};  // the sound's own, so takes never move the game's seeded chances
  double now_ = 0;
  float global_volume_ = 1, master_volume_ = 1;
  std::array<float, kVolumeGroups> group_volumes_{1, 1, 1};
  int next_voice_ = 1;
  std::vector<std::pair<int, std::function<void(const PlayedSound&)>>> observers_;
  int next_observer_ = 1;
};

class AudioSource : public Component {
 public:
  std::string clip;  // the sound's name
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool play_on_create = false;
  std::string group = "effects";  // "effects", "music", "interface" or "ambience"
  float min_distance = 1, max_distance = 100;
  float pitch_variation = 0, volume_variation = 0;  // see SoundOptions

  void play();  // from the start
  void stop();
  bool is_playing() const;
  void set_volume(float v);
  // Eases the volume to `v` over `seconds` of real time; a fade to 0 stops the sound at its end.
  void fade_to(float v, float seconds);
  void set_pitch(float p) { pitch = p; }  // for the next play

  static void describe(TypeBuilder<AudioSource>& t);

 protected:
  void on_create() override;
  void on_disable() override;
  void on_late_frame() override;  // a playing effect follows its object; fades go on

 private:
  int voice_ = 0;
  bool playing_ = false;
  double started_at_ = 0;  // real time
  double length_ = 0;      // real seconds at the pitch it was started with
  float fade_target_ = 0, fade_rate_ = 0;  // volume a second; 0 when no fade runs
};

}  // namespace fl
