#include "engine/audio/audio.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"

namespace fl {

namespace {

// Length of a PCM WAV file from its header, or -1 when it is not one.
double wav_seconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return -1;
  char riff[12];
  if (!in.read(riff, 12) || std::string(riff, 4) != "RIFF" || std::string(riff + 8, 4) != "WAVE") return -1;
  std::uint32_t byte_rate = 0;
  while (in) {
    char id[4];
    std::uint32_t size = 0;
    if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return -1;
    std::string chunk(id, 4);
    if (chunk == "fmt ") {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) return -1;
      std::memcpy(&byte_rate, fmt + 8, 4);
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (chunk == "data") {
      return byte_rate ? static_cast<double>(size) / byte_rate : -1;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return -1;
}

}  // namespace

AudioSystem::AudioSystem(std::filesystem::path sounds_dir) : dir_(std::move(sounds_dir)) {}

double AudioSystem::clip_length(const std::string& clip) {
  if (auto it = lengths_.find(clip); it != lengths_.end()) return it->second;
  double s = clip.empty() ? -1 : wav_seconds(dir_ / (clip + ".wav"));
  if (s < 0) {
    if (!clip.empty()) log().info("missing sound: {}", clip);
    s = 0;
  }
  lengths_[clip] = s;
  return s;
}

void AudioSystem::set_global_volume(float v) {
  global_volume_ = v;
  if (backend_) backend_->set_global_volume(v);
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("play_on_create", &AudioSource::play_on_create);
  t.op("play", &AudioSource::play);
  t.op("stop", &AudioSource::stop);
}
FL_REGISTER_COMPONENT(AudioSource)

void AudioSource::on_create() {
  if (play_on_create) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::play() {
  auto& audio = app().audio();
  if (!voice_) voice_ = audio.new_voice();
  float p = pitch > 0.01f ? pitch : 0.01f;
  length_ = audio.clip_length(clip) / p;
  started_at_ = clock().real_time();
  playing_ = true;
  if (auto* b = audio.backend()) b->play(voice_, clip, volume, p, loop);
}

void AudioSource::stop() {
  if (playing_ && voice_)
    if (auto* b = app().audio().backend()) b->stop(voice_);
  playing_ = false;
}

bool AudioSource::is_playing() const {
  if (!playing_) return false;
  return loop || clock().real_time() - started_at_ < length_ - 1e-9;
}

void AudioSource::set_volume(float v) {
  volume = v;
  if (voice_)
    if (auto* b = app().audio().backend()) b->set_volume(voice_, v);
}

}  // namespace fl
