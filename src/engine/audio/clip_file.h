#pragma once
// The two kinds of sound file the game ships: 16-bit PCM WAV effects, read whole, and Ogg Vorbis
// music, decoded a piece at a time so a long piece never sits in memory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fl {

struct PcmClip {
  int channels = 1;
  int rate = 44100;
  std::vector<std::int16_t> samples;  // interleaved
};

// The length of a 16-bit PCM WAV file from its header, or why it cannot be played ("" when it can).
struct WavCheck {
  double seconds = 0;
  std::string fault;
};
WavCheck check_wav(const std::filesystem::path& file);
// The whole file, or nothing when it is not a 16-bit PCM WAV.
std::unique_ptr<PcmClip> read_wav(const std::filesystem::path& file);

class OggStream {
 public:
  // Null when the file is not Ogg Vorbis.
  static std::unique_ptr<OggStream> open(const std::filesystem::path& file);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  double seconds() const;
  // Decodes up to `frames` frames into `out` (interleaved 16-bit); with `loop` it runs on from
  // the start at the end, so a looping piece has no gap. Returns the frames written.
  int read(std::int16_t* out, int frames, bool loop);

 private:
  OggStream();
  struct File;
  std::unique_ptr<File> file_;
  int channels_ = 0, rate_ = 0;
};

// The length of an Ogg Vorbis file; -1 when it is not one.
double ogg_seconds(const std::filesystem::path& file);

}  // namespace fl
