#pragma once
// Sound through OpenAL Soft: one AL source per playing voice, taken from a pool and given back
// when the voice ends. Effects are placed in the world (the engine's left-handed axes turned
// into OpenAL's right-handed ones), fall off with distance, lose their highs in the air over
// long distances and are sent through the room's reverb; music, the interface and ambience beds
// play beside the listener. WAV files are loaded whole, once; Ogg Vorbis is streamed.
#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/clip_file.h"
#include "engine/audio/openal/room_reverb.h"

namespace fl {

class OpenAlBackend : public AudioBackend {
 public:
  // The output device (by name, or the system's default); null, and one log line, when there
  // is none. What the drivers print while looking for one is kept off the terminal.
  static std::unique_ptr<OpenAlBackend> open(const char* device_name = nullptr);
  // Mixes into memory instead of a device, in stereo at `rate` frames a second; render() takes
  // the mix out. Tests listen through it.
  static std::unique_ptr<OpenAlBackend> open_loopback(int rate);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  // Loopback only: the next `frames` frames of the mix, left and right interleaved.
  std::vector<float> render(int frames);
  // Whether head-related filtering is on now.
  bool hrtf_enabled() const;

  void play(int voice, const VoiceStart& start) override;
  void stop(int voice) override;
  void set_volume(int voice, float volume) override;
  void set_position(int voice, const Vec3& position) override;
  void set_listener(const Vec3& position, const Quat& rotation) override;
  void set_mix(const AudioMix& mix) override;
  void set_filter(int voice, float gain, float gain_hf) override;
  void set_room(const RoomMix& mix) override;
  void set_hrtf(HrtfMode mode) override;
  void update() override;

 private:
  static constexpr int kStreamBuffers = 4;
  struct Stream {
    std::unique_ptr<OggStream> ogg;
    std::array<unsigned, kStreamBuffers> buffers{};
    std::vector<std::int16_t> scratch;  // one buffer's worth of decoded frames
    bool loop = false;
    bool ended = false;
  };
  struct Voice {
    unsigned source = 0;
    AudioGroup group = AudioGroup::effects;
    float volume = 1;
    unsigned filter = 0;             // the direct path's low-pass, made when first muffled
    std::unique_ptr<Stream> stream;  // streamed files only
  };

  OpenAlBackend(ALCdevice* device, ALCcontext* context, std::vector<int> attributes)
      : device_(device), context_(context), attributes_(std::move(attributes)) {}
  // `attributes` end with a 0.
  static std::unique_ptr<OpenAlBackend> with_context(ALCdevice* device, std::vector<int> attributes);
  unsigned buffer_of(const Clip& clip);
  unsigned take_source();
  void apply_gain(const Voice& v);
  void release(Voice& v);
  bool refill(Voice& v);  // false once a stream that does not loop has run out

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<int> attributes_;  // the context's, kept for a reset of the device
  std::unique_ptr<RoomReverb> reverb_;
  std::map<std::filesystem::path, unsigned> buffers_;  // 0 for a file that cannot be played
  std::map<int, Voice> voices_;
  std::vector<unsigned> free_sources_;
  AudioMix mix_;
};

}  // namespace fl
