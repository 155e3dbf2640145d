#pragma once
// Audio: AudioSource components play named clips (assets/sounds/<clip>.wav) through a backend.
// The silent backend plays nothing but knows each clip's length, so a clip stops "playing"
// when it would have ended; tests and the headless game use it.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component_type.h"

namespace fl {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(int voice, const std::string& clip, float volume, float pitch, bool loop) = 0;
  virtual void stop(int voice) = 0;
  virtual void set_volume(int voice, float volume) = 0;
  virtual void set_global_volume(float volume) = 0;
};

class AudioSystem {
 public:
  explicit AudioSystem(std::filesystem::path sounds_dir);
  void set_backend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }
  AudioBackend* backend() const { return backend_.get(); }

  // Seconds of the clip at pitch 1; 0 (and one log line) for a clip that does not exist.
  double clip_length(const std::string& clip);
  float global_volume() const { return global_volume_; }
  void set_global_volume(float v);
  int new_voice() { return next_voice_++; }
  const std::filesystem::path& sounds_dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, double> lengths_;
  float global_volume_ = 1;
  int next_voice_ = 1;
};

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool play_on_create = false;

  void play();  // from the start
  void stop();
  bool is_playing() const;
  void set_volume(float v);
  void set_pitch(float p) { pitch = p; }

  static void describe(TypeBuilder<AudioSource>& t);

 protected:
  void on_create() override;
  void on_disable() override;

 private:
  int voice_ = 0;
  bool playing_ = false;
  double started_at_ = 0;  // real time
  double length_ = 0;      // real seconds at the pitch it was started with
};

}  // namespace fl
