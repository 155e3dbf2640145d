// The SDL_mixer backend through SDL's file-writing audio driver: what it mixes lands in a file,
// so a test can tell sound from silence.
#include <gtest/gtest.h>

#ifdef FIRELINE_WINDOWED_TESTS

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/audio/sdl/mixer_backend.h"
#include "engine/core/log.h"
#include "support/app_test.h"

namespace fl::testing {
namespace {

namespace fs = std::filesystem;

class MixerTest : public AppTest {
 protected:
  void SetUp() override {
    file_ = fs::temp_directory_path() / ("fireline-mixer-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    fs::remove(file_);
  }
  // Plays `clip` for a moment and returns the loudest 16-bit sample the device received.
  int loudest_while_playing(const std::string& clip, float master) {
    auto mixer = MixerBackend::open(app->audio().sounds_dir());
    if (!mixer) return -1;
    mixer->set_master_volume(master);
    mixer->play(1, clip, 1, 1, false);
    // The device thread writes what it mixes; wait for a fifth of a second of sound (a bounded wait).
    constexpr std::uintmax_t kFifthOfASecond = 44100 * 4 / 5;
    for (int i = 0; i < 500; ++i) {
      std::error_code ec;
      if (fs::file_size(file_, ec) >= kFifthOfASecond && !ec) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    mixer.reset();
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      int s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1])
                                                                                   << 8);
      loudest = std::max(loudest, std::abs(s));
    }
    return loudest;
  }
  fs::path file_;
};

TEST_F(MixerTest, AClipIsHeardUnlessTheMasterVolumeIsDown) {
  int heard = loudest_while_playing("shot", 1);
  if (heard < 0) GTEST_SKIP() << "no audio driver";
  EXPECT_GT(heard, 1000);
  EXPECT_EQ(loudest_while_playing("shot", 0), 0);
}

TEST_F(MixerTest, AMissingClipPlaysNothingAndTheGameGoesOn) {
  int heard = loudest_while_playing("no_such_clip", 1);
  if (heard < 0) GTEST_SKIP() << "no audio driver";
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace fl::testing

#endif
