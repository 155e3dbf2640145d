#pragma once
// Audio: AudioSource components play named clips through a backend. A clip is an effect,
// assets/sounds/<clip>.wav (mono, so it can be placed in the world), or a piece of music,
// assets/music/<clip>.ogg (streamed). Without a backend the game is silent but still knows each
// clip's length, so a clip stops "playing" when it would have ended; tests and the headless game
// run so.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component_type.h"
#include "engine/core/math.h"

namespace fl {

// Each group has its own volume setting. Effects sound from their object's place in the world;
// music and the interface are heard the same wherever the listener is.
enum class AudioGroup { effects, music, interface };

struct Clip {
  std::filesystem::path file;
  double seconds = 0;     // at pitch 1
  bool streamed = false;  // Ogg Vorbis music, decoded as it plays
};

// What a backend is told when a voice starts.
struct VoiceStart {
  const Clip* clip = nullptr;
  float volume = 1, pitch = 1;
  bool loop = false;
  AudioGroup group = AudioGroup::effects;
  float min_distance = 1, max_distance = 100;  // effects: full volume within, no quieter beyond
  Vec3 position;
};

// The gains every voice is heard with: `overall` is the game's own global volume times the
// player's master volume; each group adds the player's volume for it.
struct AudioMix {
  float overall = 1;
  std::array<float, 3> groups{1, 1, 1};
  float group(AudioGroup g) const { return groups[static_cast<int>(g)]; }
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(int voice, const VoiceStart& start) = 0;
  virtual void stop(int voice) = 0;
  virtual void set_volume(int voice, float volume) = 0;
  virtual void set_position(int voice, const Vec3& position) = 0;
  virtual void set_listener(const Vec3& position, const Quat& rotation) = 0;
  virtual void set_mix(const AudioMix& mix) = 0;
  // Once a frame: refills the music streams and takes back the voices that have ended.
  virtual void update() = 0;
};

class AudioSystem {
 public:
  explicit AudioSystem(std::filesystem::path assets_dir);
  void set_backend(std::unique_ptr<AudioBackend> backend);
  AudioBackend* backend() const { return backend_.get(); }

  // The clip of that name; null (and one log line) when there is none.
  const Clip* clip(const std::string& name);
  // Seconds of the clip at pitch 1; 0 for a clip that does not exist.
  double clip_length(const std::string& name);

  // The game's own volume (it mutes the sound while paused).
  float global_volume() const { return global_volume_; }
  void set_global_volume(float v);
  // The player's settings, 0..1; they multiply with the game's volume and each other.
  void set_master_volume(float v);
  void set_group_volume(AudioGroup group, float v);
  AudioMix mix() const;

  // A sound that needs no AudioSource of its own (a bullet striking a wall): it plays once, at
  // `position` when it is an effect. A missing clip is logged, even when the game is silent.
  void play_once(const std::string& clip, AudioGroup group, const Vec3& position, float volume = 1);

  // Once a frame, after the game's frame: the listener stands where the camera is.
  void update(const Vec3& listener_position, const Quat& listener_rotation);

  int new_voice() { return next_voice_++; }

 private:
  void apply_mix();

  std::filesystem::path sounds_dir_, music_dir_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, std::unique_ptr<Clip>> clips_;  // null for a name that has no file
  float global_volume_ = 1, master_volume_ = 1;
  std::array<float, 3> group_volumes_{1, 1, 1};
  int next_voice_ = 1;
};

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool play_on_create = false;
  std::string group = "effects";  // "effects", "music" or "interface"
  float min_distance = 1, max_distance = 100;

  void play();  // from the start
  void stop();
  bool is_playing() const;
  void set_volume(float v);
  void set_pitch(float p) { pitch = p; }  // for the next play

  static void describe(TypeBuilder<AudioSource>& t);

 protected:
  void on_create() override;
  void on_disable() override;
  void on_late_frame() override;  // a playing effect follows its object

 private:
  int voice_ = 0;
  bool playing_ = false;
  double started_at_ = 0;  // real time
  double length_ = 0;      // real seconds at the pitch it was started with
};

}  // namespace fl
