#pragma once
// Sound through SDL2_mixer: one mixer channel per playing voice, clips loaded once from
// <sounds>/<clip>.wav. Pitch is not applied (the mixer has no resampling per channel).
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace fl {

class MixerBackend : public AudioBackend {
 public:
  // Opens the audio device; null (and one log line) when there is none: the game stays silent.
  static std::unique_ptr<MixerBackend> open(std::filesystem::path sounds_dir);
  ~MixerBackend() override;

  void play(int voice, const std::string& clip, float volume, float pitch, bool loop) override;
  void stop(int voice) override;
  void set_volume(int voice, float volume) override;
  void set_global_volume(float volume) override;
  // The player's own volume setting, on top of the game's global volume (which the game mutes
  // and restores itself, for example while paused).
  void set_master_volume(float volume);

 private:
  explicit MixerBackend(std::filesystem::path sounds_dir) : dir_(std::move(sounds_dir)) {}
  Mix_Chunk* chunk(const std::string& clip);
  int channel_of(int voice) const;
  void apply_volume(int channel);

  std::filesystem::path dir_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> broken_;
  std::vector<int> channel_voice_;     // voice that last started on each channel
  std::vector<float> channel_volume_;  // that voice's own volume
  float global_ = 1, master_ = 1;
};

}  // namespace fl
