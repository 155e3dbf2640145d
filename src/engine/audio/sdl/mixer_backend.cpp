/*
 * Plays clips on a fixed set of mixer channels and remembers which voice last started on each. The
 * mixer picks the channel, so later calls search for the voice, and a finished sound is simply no
 * longer found. Volumes are kept per channel and combined with the two overall levels whenever one
 * of them changes. Loaded chunks stay cached until the backend closes.
 */
#include "engine/audio/sdl/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace fl {

namespace {
constexpr int kChannels = 32;
}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open(std::filesystem::path sounds_dir) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log().info("no audio device ({}): playing without sound", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  std::unique_ptr<MixerBackend> b(new MixerBackend(std::move(sounds_dir)));
  b->channel_voice_.assign(kChannels, 0);
  b->channel_volume_.assign(kChannels, 1);
  return b;
}

MixerBackend::~MixerBackend() {
  // Channels are halted before their chunks are freed, and the chunks are freed while the mixer is
  // still open.
  Mix_HaltChannel(-1);
  for (auto& [clip, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  // Clips that failed to load are remembered, so they are not tried or logged again.
  if (clip.empty() || broken_.count(clip)) return nullptr;
  std::filesystem::path file = dir_ / (clip + ".wav");
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c) {
    // A missing clip is already reported by the audio system; a broken one only here.
    if (std::filesystem::exists(file)) log().info("sound {} cannot be played: {}", clip, Mix_GetError());
    broken_.insert(clip);
    return nullptr;
  }
  return chunks_[clip] = c;
}

int MixerBackend::channel_of(int voice) const {
  for (int ch = 0; ch < kChannels; ++ch)
    if (channel_voice_[ch] == voice && Mix_Playing(ch)) return ch;
  return -1;
}

void MixerBackend::apply_volume(int channel) {
  float v = std::clamp(channel_volume_[channel] * global_ * master_, 0.0f, 1.0f);
  // The mixer's scale ends at 128: a voice at 0.5 under a global 0.5 and master 1 gives 32, and
  // products above 1 are held at 128.
  Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void MixerBackend::play(int voice, const std::string& clip, float volume, float, bool loop) {
  stop(voice);
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  // Channel -1 asks for a free one; a loop count of -1 repeats without end and 0 plays once.
  int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return;  // every channel busy: this sound is dropped
  channel_voice_[ch] = voice;
  channel_volume_[ch] = volume;
  // A channel keeps the volume of its previous sound, so it is set again after a start.
  apply_volume(ch);
}

void MixerBackend::stop(int voice) {
  if (int ch = channel_of(voice); ch >= 0) Mix_HaltChannel(ch);
}

void MixerBackend::set_volume(int voice, float volume) {
  if (int ch = channel_of(voice); ch >= 0) {
    channel_volume_[ch] = volume;
    apply_volume(ch);
  }
}

void MixerBackend::set_global_volume(float volume) {
  global_ = volume;
  // Idle channels are set too, which does no harm as play() sets the volume again.
  for (int ch = 0; ch < kChannels; ++ch) apply_volume(ch);
}

void MixerBackend::set_master_volume(float volume) {
  master_ = volume;
  for (int ch = 0; ch < kChannels; ++ch) apply_volume(ch);
}

}  // namespace fl
