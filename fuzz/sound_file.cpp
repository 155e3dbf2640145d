// Sound files from anywhere, as a player's own sounds may come: a WAV header that lies (a data
// chunk longer than the file, a chunk size that runs past the end, a format the game does not
// play) must be told as a fault, and a file that passes must read whole. Ogg Vorbis goes to the
// Vorbis library, which decodes it here as the music streams do. No input may crash, hang or leak.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/clip_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("fireline_fuzz_sound_" + std::to_string(getpid()));
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  if (fl::WavCheck check = fl::check_wav(file); check.fault.empty()) {
    auto pcm = fl::read_wav(file);
    if (!pcm || pcm->samples.size() * 2 > size) __builtin_trap();  // it passed the check, so it must read, and no more than is there
  }
  if (auto ogg = fl::OggStream::open(file)) {
    std::int16_t frames[4096];
    for (int i = 0; i < 64 && ogg->read(frames, 4096 / std::max(ogg->channels(), 1), true) > 0; ++i) {
    }
  }
  return 0;
}
