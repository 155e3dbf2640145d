// Sounds by name: the takes of one event played at random, and the files that are missing or
// cannot be played told once and heard as silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "support/app_test.h"
#include "support/recording_backend.h"

namespace fl {
namespace {

using testing::Played;
using testing::RecordingBackend;

// Looks at what the audio system asks its backend to play: a RecordingBackend notes each play's
// clip, pitch and volume in a vector the test reads, so nothing has to be rendered. The first case
// drives a bare AudioSystem over the shipped sounds and checks the random choice statistically,
// over 200 plays. The second builds a whole application on a temporary root filled with damaged
// files, plays them through components, and checks both the log and the plays that got through.
TEST(SoundTakesTest, EachPlayPicksATakeButTheLastAndSpreadsPitchAndVolume) {
  AudioSystem audio(std::filesystem::path(FIRELINE_SOURCE_DIR) / "assets");
  std::vector<Played> played;
  audio.set_backend(std::make_unique<RecordingBackend>(played));
  ASSERT_EQ(audio.sound("footstep_dirt")->takes.size(), 5u);
  const SoundOptions spread{.volume = 0.8f, .pitch = 1.5f, .pitch_variation = 0.1f, .volume_variation = 0.25f};
  for (int i = 0; i < 200; ++i) audio.play_once("footstep_dirt", AudioGroup::effects, {}, spread);
  std::set<std::string> takes;
  std::set<float> pitches;
  for (size_t i = 0; i < played.size(); ++i) {
    if (i > 0) {
      EXPECT_NE(played[i].clip, played[i - 1].clip) << "play " << i << " repeats the last take";
    }
    takes.insert(played[i].clip);
    pitches.insert(played[i].pitch);
    // The pitch varies both ways, by 10% of 1.5, which gives 1.35 to 1.65. The volume below varies
    // only downwards, from 0.8 to at most a quarter less, 0.6, so a play is never louder than
    // asked for.
    EXPECT_GE(played[i].pitch, 1.5f * 0.9f);
    EXPECT_LE(played[i].pitch, 1.5f * 1.1f);
    EXPECT_GE(played[i].volume, 0.8f * 0.75f);
    EXPECT_LE(played[i].volume, 0.8f);
  }
  EXPECT_EQ(takes.size(), 5u) << "every take is heard";
  EXPECT_GT(pitches.size(), 100u) << "the pitch is spread";

  // A take named by itself is that one file, every time.
  played.clear();
  // The rule against repeating a take must not apply here: with a single file to choose from, it
  // would leave nothing to play.
  for (int i = 0; i < 3; ++i) audio.play_once("footstep_dirt_2", AudioGroup::effects, {});
  EXPECT_EQ(played.size(), 3u);
  for (const Played& p : played) EXPECT_EQ(p.clip, "footstep_dirt_2");
}

// Writes one file for each way a sound can be unusable, plus one good take, into a root of its own
// so that the shipped assets stay untouched.
class BrokenSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    root = fs::temp_directory_path() / ("fireline_broken_sounds_" + std::to_string(::getpid()));
    fs::create_directories(root / "assets" / "sounds");
    fs::create_directories(root / "scenes");
    const fs::path shipped = fs::path(FIRELINE_SOURCE_DIR) / "assets" / "sounds";
    // A real clip under a new name: half_1 and the broken half_2 are two takes of the sound
    // "half", of which only this one can be played.
    fs::copy_file(shipped / "click.wav", root / "assets/sounds/half_1.wav");
    write("not_a_wav.wav", "this is text, not sound");
    write("half_2.wav", "RIFF");
    // A whole second announced, ten samples there.
    std::string header = wav_header(44100 * 2);
    write("cut_short.wav", header + std::string(20, '\0'));
    std::string eight_bit = wav_header(100);
    // Byte 34 is the low byte of the bits per sample: 12 bytes of RIFF header, 8 of chunk header
    // and 14 into the format fields. The high byte is already 0, so the 16 becomes 8.
    eight_bit[34] = 8;
    write("eight_bit.wav", eight_bit + std::string(100, '\0'));
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(root / "assets" / "sounds" / name, std::ios::binary) << bytes;
  }
  // A mono 16-bit PCM header at 44100 Hz announcing `data_bytes` of samples.
  static std::string wav_header(std::uint32_t data_bytes) {
    // WAV numbers are little-endian, so the low byte goes first: 44100 (0xAC44) is written as 44
    // AC 00 00.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make the 36.
    return "RIFF" + u32(36 + data_bytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(44100) +
           u32(44100 * 2) + u16(2) + u16(16) + "data" + u32(data_bytes);
  }
  // Counts whole lines that are exactly equal, so a message worded differently counts as 0.
  static long lines(const std::string& line) { return std::count(log().lines().begin(), log().lines().end(), line); }

  std::filesystem::path root;
};

TEST_F(BrokenSoundsTest, AreLoggedOnceAndTheGamePlaysOnWithoutThem) {
  AppConfig config;
  config.root = root;
  Application app(std::move(config));
  std::vector<Played> played;
  app.audio().set_backend(std::make_unique<RecordingBackend>(played));
  app.scenes().library().add_inline("s", R"({"objects": [
    {"name": "NotAWav", "components": [{"type": "AudioSource", "clip": "not_a_wav"}]},
    {"name": "CutShort", "components": [{"type": "AudioSource", "clip": "cut_short"}]},
    {"name": "EightBit", "components": [{"type": "AudioSource", "clip": "eight_bit"}]},
    {"name": "Half", "components": [{"type": "AudioSource", "clip": "half"}]},
    {"name": "Missing", "components": [{"type": "AudioSource", "clip": "no_such_sound"}]}
  ]})");
  app.start("s");
  // Three rounds, so that a message logged at every play would be counted three times and not
  // once.
  for (int round = 0; round < 3; ++round) {
    for (const char* name : {"NotAWav", "CutShort", "EightBit", "Half", "Missing"})
      app.scenes().find_path(name, true)->get_component<AudioSource>()->play();
    app.run_frames(10);
  }
  EXPECT_EQ(lines("sound file not_a_wav.wav cannot be played: not a WAV file"), 1);
  EXPECT_EQ(lines("sound file cut_short.wav cannot be played: cut short"), 1);
  EXPECT_EQ(lines("sound file eight_bit.wav cannot be played: not 16-bit PCM"), 1);
  EXPECT_EQ(lines("sound file half_2.wav cannot be played: not a WAV file"), 1);
  EXPECT_EQ(lines("missing sound: not_a_wav"), 1) << "a sound with no take left is missing";
  EXPECT_EQ(lines("missing sound: no_such_sound"), 1);
  // Only the good take of the half-broken sound was heard, each time.
  ASSERT_EQ(played.size(), 3u);
  for (const Played& p : played) EXPECT_EQ(p.clip, "half_1");
  EXPECT_TRUE(app.errors().empty());
}

}  // namespace
}  // namespace fl
