/*
 * Parses WAV headers, loads 16-bit PCM clips whole and decodes Ogg Vorbis in pieces. Both WAV
 * functions share read_layout, which leaves the stream on the first sample byte, and fault_of,
 * which decides what is playable; check_wav then only compares sizes, while read_wav reads on from
 * that spot. An OggStream comes from open, and its decoder keeps its place from one read to the
 * next.
 */
#include "engine/audio/clip_file.h"

#include <cstring>
#include <fstream>
#include <string>

// The header's static callback tables are unused here and would warn.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace fl {

namespace {

struct WavLayout {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::uint32_t byte_rate = 0;
  std::uint32_t data_size = 0;
};

// Reads the chunks up to the start of the sample data; false when the file is not a WAV.
bool read_layout(std::ifstream& in, WavLayout& w) {
  char riff[12];
  if (!in.read(riff, 12) || std::string(riff, 4) != "RIFF" || std::string(riff + 8, 4) != "WAVE") return false;
  bool have_format = false;
  while (in) {
    char id[4];
    std::uint32_t size = 0;
    if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return false;
    std::string chunk(id, 4);
    if (chunk == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return false;
      w.format = fmt[0] | fmt[1] << 8;
      w.channels = fmt[2] | fmt[3] << 8;
      std::memcpy(&w.rate, fmt + 4, 4);
      std::memcpy(&w.byte_rate, fmt + 8, 4);
      w.bits = fmt[14] | fmt[15] << 8;
      // The chunk may be longer than the 16 bytes read: of 18, the other 2 are skipped. An
      // odd-sized chunk is followed by a pad byte; without stepping over it the next id would be
      // read one byte off.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
      have_format = true;
    } else if (chunk == "data") {
      w.data_size = size;
      // The format has to come before the data, as the scan stops here. A byte rate above 0 lets
      // check_wav divide by it.
      return have_format && w.byte_rate > 0;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return false;
}

// What the game plays: 16-bit PCM, mono or stereo.
std::string fault_of(const WavLayout& w) {
  constexpr int kPcm = 1;
  if (w.format != kPcm || w.bits != 16) return "not 16-bit PCM";
  if (w.channels != 1 && w.channels != 2) return "neither mono nor stereo";
  if (w.rate <= 0) return "no sample rate";
  return "";
}

}  // namespace

WavCheck check_wav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {0, "cannot be read"};
  WavLayout w;
  if (!read_layout(in, w)) return {0, "not a WAV file"};
  if (std::string fault = fault_of(w); !fault.empty()) return {0, fault};
  std::error_code error;
  auto size = std::filesystem::file_size(file, error);
  // tellg is where the samples begin: from byte 44, a promised 88200 bytes need a file of at least
  // 88244. At 176400 bytes a second they last 0.5 s.
  if (error || static_cast<std::uintmax_t>(in.tellg()) + w.data_size > size) return {0, "cut short"};
  return {static_cast<double>(w.data_size) / w.byte_rate, ""};
}

std::unique_ptr<PcmClip> read_wav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  WavLayout w;
  if (!in || !read_layout(in, w) || !fault_of(w).empty()) return nullptr;
  auto clip = std::make_unique<PcmClip>();
  clip->channels = w.channels;
  clip->rate = w.rate;
  clip->samples.resize(w.data_size / 2);
  // The file is little-endian, as is every machine the game runs on.
  if (!in.read(reinterpret_cast<char*>(clip->samples.data()), static_cast<std::streamsize>(clip->samples.size() * 2)))
    return nullptr;
  return clip;
}

struct OggStream::File {
  OggVorbis_File vf;
};

OggStream::OggStream() : file_(std::make_unique<File>()) {}

OggStream::~OggStream() {
  // open drops file_ when ov_fopen fails, so ov_clear runs only on a decoder that was opened.
  if (file_) ov_clear(&file_->vf);
}

std::unique_ptr<OggStream> OggStream::open(const std::filesystem::path& file) {
  std::unique_ptr<OggStream> s(new OggStream());
  if (ov_fopen(file.c_str(), &s->file_->vf) != 0) {
    s->file_.reset();  // nothing to clear
    return nullptr;
  }
  vorbis_info* info = ov_info(&s->file_->vf, -1);
  s->channels_ = info->channels;
  s->rate_ = static_cast<int>(info->rate);
  return s;
}

double OggStream::seconds() const { return ov_time_total(&file_->vf, -1); }

int OggStream::read(std::int16_t* out, int frames, bool loop) {
  int done = 0;
  bool rewound = false;  // a file that decodes to nothing must not spin for ever
  while (done < frames) {
    int section = 0;
    // One call may give less than asked, hence the loop. The 0, 2, 1 ask for little-endian,
    // two-byte, signed samples; 4096 bytes of stereo are 1024 frames.
    long bytes = ov_read(&file_->vf, reinterpret_cast<char*>(out + done * channels_),
                         (frames - done) * channels_ * 2, 0, 2, 1, &section);
    if (bytes > 0) {
      done += static_cast<int>(bytes / (2 * channels_));
      rewound = false;
      continue;
    }
    // Zero bytes mean the end of the piece; a negative count is an error and ends this call even
    // when looping.
    if (bytes < 0 || !loop || rewound || ov_pcm_seek(&file_->vf, 0) != 0) break;
    rewound = true;
  }
  return done;
}

double ogg_seconds(const std::filesystem::path& file) {
  auto s = OggStream::open(file);
  return s ? s->seconds() : -1;
}

}  // namespace fl
