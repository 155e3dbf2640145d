/*
 * Plays numbered voices on OpenAL sources. play stops what the number held, finds a cached buffer
 * or opens a stream, sets up a source and files the voice in voices_; the setters look the number
 * up there and ignore one that is gone. update has to be called regularly, since it tops up the
 * streams and returns the sources of finished voices to free_sources_. AL calls act on the current
 * context, which with_context sets and the destructor sets again before tearing down.
 */
#include "engine/audio/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#include <AL/efx.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/audio/clip_file.h"
#include "engine/core/log.h"

namespace fl {

namespace {

// A quarter of a second a buffer, four queued: a frame may stall for most of a second before
// the music runs dry.
constexpr double kStreamBufferSeconds = 0.25;

// Keeps whatever is written to the standard error stream off the terminal while it lives: the
// sound libraries report every driver they fail to open there.
class QuietStderr {
 public:
  // Redirects the descriptor itself, so the whole process is quiet while this lives, other threads
  // included. Flushing first lets text already buffered still reach the terminal.
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// The engine's axes are left-handed (+Z forward), OpenAL's right-handed (-Z forward).
void to_al(const Vec3& v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  // Flipping one axis changes the handedness: (1, 2, 3) becomes (1, 2, -3). Voices and listener
  // must both pass through here, or left and right would disagree.
  out[2] = -v.z;
}

ALenum format_of(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace

// Takes over the device and closes it on failure, so callers must not. The reverb is made last
// because its constructor looks up the current context.
std::unique_ptr<OpenAlBackend> OpenAlBackend::with_context(ALCdevice* device, std::vector<int> attributes) {
  ALCcontext* context = alcCreateContext(device, attributes.data());
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend(device, context, std::move(attributes)));
  backend->reverb_ = std::make_unique<RoomReverb>();
  return backend;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(const char* device_name) {
  std::unique_ptr<OpenAlBackend> backend;
  {
    QuietStderr quiet;
    if (ALCdevice* device = alcOpenDevice(device_name)) backend = with_context(device, {0});
  }
  if (!backend) log().info("no audio device: playing without sound");
  return backend;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::open_loopback(int rate) {
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device) return nullptr;
  // Plain stereo panning (no head-related filtering), so left and right can be measured.
  return with_context(device, {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0});
}

OpenAlBackend::~OpenAlBackend() {
  // The order matters: release moves each voice's source into free_sources_, so the next loop
  // deletes those too. Sources go before the reverb slot and the buffers, which AL refuses to
  // delete while a source still uses them.
  alcMakeContextCurrent(context_);
  for (auto& [id, v] : voices_) release(v);
  for (ALuint s : free_sources_) alDeleteSources(1, &s);
  reverb_.reset();
  for (auto& [file, b] : buffers_)
    if (b) alDeleteBuffers(1, &b);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

std::vector<float> OpenAlBackend::render(int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  alcRenderSamplesSOFT(device_, out.data(), frames);
  return out;
}

// A failure is cached as 0 as well, so an unplayable file is read and logged once, not at each
// play.
ALuint OpenAlBackend::buffer_of(const Clip& clip) {
  if (auto it = buffers_.find(clip.file); it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  if (auto pcm = read_wav(clip.file)) {
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format_of(pcm->channels), pcm->samples.data(),
                 static_cast<ALsizei>(pcm->samples.size() * sizeof(std::int16_t)), pcm->rate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      buffer = 0;
    }
  }
  if (!buffer) log().info("sound {} cannot be played: not a 16-bit PCM WAV file", clip.file.stem().string());
  return buffers_[clip.file] = buffer;
}

ALuint OpenAlBackend::take_source() {
  if (!free_sources_.empty()) {
    ALuint s = free_sources_.back();
    free_sources_.pop_back();
    return s;
  }
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  return alGetError() == AL_NO_ERROR ? s : 0;  // every source busy: this sound is dropped
}

void OpenAlBackend::apply_gain(const Voice& v) { alSourcef(v.source, AL_GAIN, v.volume * mix_.group(v.group)); }

// The source must be stopped and let go of its buffers before a stream's can be deleted; WAV
// buffers are shared and stay in buffers_. The filter comes off so that the next voice on this
// source does not start muffled. The caller still has to erase the voice.
void OpenAlBackend::release(Voice& v) {
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);  // also unqueues a stream's buffers
  if (v.stream) alDeleteBuffers(kStreamBuffers, v.stream->buffers.data());
  if (v.filter) {
    alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
    alDeleteFilters(1, &v.filter);
  }
  free_sources_.push_back(v.source);
}

void OpenAlBackend::play(int voice, const VoiceStart& start) {
  stop(voice);
  Voice v;
  v.group = start.group;
  v.volume = start.volume;
  // The file is tried before a source is taken, so returning early for an unplayable one leaves no
  // source to give back.
  if (start.clip->streamed) {
    v.stream = std::make_unique<Stream>();
    v.stream->ogg = OggStream::open(start.clip->file);
    if (!v.stream->ogg) return;
    v.stream->loop = start.loop;
  } else if (!buffer_of(*start.clip)) {
    return;
  }
  v.source = take_source();
  if (!v.source) return;

  alSourcef(v.source, AL_PITCH, start.pitch);
  apply_gain(v);
  // With the clamped inverse model and a rolloff of 1, gain is the minimum distance over the
  // actual one: with a minimum of 2, a sound 8 away plays at 0.25. Beyond the maximum distance it
  // falls no further.
  if (start.group == AudioGroup::effects) {
    float p[3];
    to_al(start.position, p);
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(v.source, AL_POSITION, p);
    alSourcef(v.source, AL_REFERENCE_DISTANCE, start.min_distance);
    alSourcef(v.source, AL_MAX_DISTANCE, start.max_distance);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 1);
  } else {
    const float beside[3] = {0, 0, 0};
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcefv(v.source, AL_POSITION, beside);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
  }
  // A reused source may still be sending to the room for its last voice, so the other groups clear
  // the send instead of leaving it alone.
  if (reverb_->slot()) {
    bool in_room = start.group == AudioGroup::effects;
    // Air takes the highs off a far shot: about 0.05 dB a metre at 5 kHz.
    alSourcef(v.source, AL_AIR_ABSORPTION_FACTOR, in_room ? 1.0f : 0.0f);
    alSource3i(v.source, AL_AUXILIARY_SEND_FILTER, in_room ? static_cast<ALint>(reverb_->slot()) : AL_EFFECTSLOT_NULL,
               0, AL_FILTER_NULL);
  }

  if (v.stream) {
    alSourcei(v.source, AL_LOOPING, AL_FALSE);  // the stream loops itself
    alGenBuffers(kStreamBuffers, v.stream->buffers.data());
    auto& ogg = *v.stream->ogg;
    // Sized in samples, not frames: at 44100 Hz in stereo, a quarter second is 11025 frames, or
    // 22050 samples.
    v.stream->scratch.resize(static_cast<size_t>(ogg.rate() * kStreamBufferSeconds) * ogg.channels());
    for (ALuint b : v.stream->buffers) {
      int frames = ogg.read(v.stream->scratch.data(), static_cast<int>(v.stream->scratch.size()) / ogg.channels(),
                            v.stream->loop);
      // A short piece may fill fewer than four buffers; the rest stay unqueued until release
      // deletes them.
      if (frames == 0) break;
      alBufferData(b, format_of(ogg.channels()), v.stream->scratch.data(), frames * ogg.channels() * 2, ogg.rate());
      alSourceQueueBuffers(v.source, 1, &b);
    }
  } else {
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffers_[start.clip->file]));
    alSourcei(v.source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
  }
  alSourcePlay(v.source);
  voices_[voice] = std::move(v);
}

bool OpenAlBackend::refill(Voice& v) {
  Stream& s = *v.stream;
  auto& ogg = *s.ogg;
  ALint done = 0;
  alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &done);
  for (; done > 0; --done) {
    ALuint b = 0;
    alSourceUnqueueBuffers(v.source, 1, &b);
    // After the end, spent buffers are taken off but not refilled. The queue drains to 0, and only
    // then does the voice finish, so the last decoded piece is not cut off.
    if (s.ended) continue;
    int frames = ogg.read(s.scratch.data(), static_cast<int>(s.scratch.size()) / ogg.channels(), s.loop);
    if (frames == 0) {
      s.ended = true;
      continue;
    }
    alBufferData(b, format_of(ogg.channels()), s.scratch.data(), frames * ogg.channels() * 2, ogg.rate());
    alSourceQueueBuffers(v.source, 1, &b);
  }
  ALint queued = 0, state = 0;
  alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  if (queued == 0) return false;
  if (state != AL_PLAYING) alSourcePlay(v.source);  // it ran dry during a long frame
  return true;
}

void OpenAlBackend::update() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    bool going = true;
    if (v.stream) {
      // A stream is judged by its queue, not its state: a stopped source may only have run dry,
      // and refill starts it again.
      going = refill(v);
    } else {
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      going = state == AL_PLAYING;
    }
    if (going) {
      ++it;
    } else {
      release(v);
      it = voices_.erase(it);
    }
  }
}

void OpenAlBackend::stop(int voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    release(it->second);
    voices_.erase(it);
  }
}

void OpenAlBackend::set_volume(int voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.volume = volume;
    apply_gain(it->second);
  }
}

void OpenAlBackend::set_position(int voice, const Vec3& position) {
  if (auto it = voices_.find(voice); it != voices_.end() && it->second.group == AudioGroup::effects) {
    float p[3];
    to_al(position, p);
    alSourcefv(it->second.source, AL_POSITION, p);
  }
}

void OpenAlBackend::set_listener(const Vec3& position, const Quat& rotation) {
  float p[3], at_up[6];
  to_al(position, p);
  // AL wants forward, then up, in one array of six. Unrotated, the engine's forward (0, 0, 1)
  // becomes (0, 0, -1), which is AL's own forward.
  to_al(rotation.rotate({0, 0, 1}), at_up);
  to_al(rotation.rotate({0, 1, 0}), at_up + 3);
  alListenerfv(AL_POSITION, p);
  alListenerfv(AL_ORIENTATION, at_up);
}

// Muffles only the direct path. The reverb send was set up in play without a filter, so the room
// still answers at full strength.
void OpenAlBackend::set_filter(int voice, float gain, float gain_hf) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !reverb_->slot()) return;
  Voice& v = it->second;
  if (!v.filter) {
    alGenFilters(1, &v.filter);
    alFilteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
  }
  alFilterf(v.filter, AL_LOWPASS_GAIN, gain);
  alFilterf(v.filter, AL_LOWPASS_GAINHF, gain_hf);
  alSourcei(v.source, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));  // a source copies the filter's settings
}

void OpenAlBackend::set_room(const RoomMix& mix) { reverb_->set(mix); }

void OpenAlBackend::set_hrtf(HrtfMode mode) {
  std::vector<int> attributes;  // the context's own but the filtering, then the filtering asked for
  // Stepping by pairs stops before the closing 0. The loopback's four pairs keep three and lose
  // their own ALC_HRTF_SOFT, so the key is not listed twice; the {0} of a real device gives none.
  for (size_t i = 0; i + 1 < attributes_.size(); i += 2)
    if (attributes_[i] != ALC_HRTF_SOFT) attributes.insert(attributes.end(), {attributes_[i], attributes_[i + 1]});
  int value = mode == HrtfMode::on ? ALC_TRUE : mode == HrtfMode::off ? ALC_FALSE : ALC_DONT_CARE_SOFT;
  attributes.insert(attributes.end(), {ALC_HRTF_SOFT, value, 0});
  if (!alcResetDeviceSOFT(device_, attributes.data())) {
    log().info("the sound device cannot change its head-related filtering");
    return;
  }
  // Stored only after a successful reset, because the next call builds its list from this one.
  attributes_ = attributes;
  if (mode == HrtfMode::on && !hrtf_enabled()) log().info("head-related filtering is not available on this device");
}

bool OpenAlBackend::hrtf_enabled() const {
  ALCint on = ALC_FALSE;
  alcGetIntegerv(device_, ALC_HRTF_SOFT, 1, &on);
  return on == ALC_TRUE;
}

void OpenAlBackend::set_mix(const AudioMix& mix) {
  mix_ = mix;
  // The overall level sits on the listener and reaches all sources at once. Group levels are part
  // of each source's own gain, so playing voices need theirs worked out again.
  alListenerf(AL_GAIN, mix.overall);
  for (auto& [id, v] : voices_) apply_gain(v);
}

}  // namespace fl
