// `fireline timedemo` plays the shipped timedemo script in a window for a few seconds and prints
// its one line of frame times.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/host/host.h"
#include "support/sdl/display.h"

namespace fl::testing {
namespace {

namespace fs = std::filesystem;

TEST(Timedemo, PrintsFramesSecondsAndFrameTimesThatAddUp) {
  if (std::string why = ensure_display(); !why.empty()) GTEST_SKIP() << why;
  // The process id in the name keeps test runs going on at the same time from writing to one log.
  fs::path log = fs::temp_directory_path() / ("fireline-timedemo-" + std::to_string(getpid()) + ".txt");
  int status = run_program({FIRELINE_PROGRAM, "timedemo", (game_root() / "tests" / "e2e" / "timedemo.script").string(),
                            "--seconds", "2", "--size", "640x360"},
                           log.string());
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(log);
  // The log is read and deleted before the first assertion, so a failed run leaves no file behind
  // and its output still appears in the message.
  ASSERT_EQ(status, 0) << text;
  std::smatch m;
  const std::regex line(R"(timedemo: (\d+) frames ([0-9.]+) s ([0-9.]+) fps median ([0-9.]+) ms p99 ([0-9.]+) ms)");
  ASSERT_TRUE(std::regex_search(text, m, line)) << text;
  double frames = std::stod(m[1]), seconds = std::stod(m[2]), fps = std::stod(m[3]);
  double median = std::stod(m[4]), p99 = std::stod(m[5]);
  EXPECT_GT(frames, 0);
  EXPECT_GE(seconds, 2.0) << "it stops once the seconds asked for have passed";
  // The rate is checked against the printed counts, which are rounded. The margin is a twentieth
  // of the rate plus 0.1, so 60 fps may be off by 3.1; the constant part keeps very low rates from
  // failing on rounding alone.
  EXPECT_NEAR(fps, frames / seconds, 0.05 * fps + 0.1);
  EXPECT_LE(median, p99);
}

}  // namespace
}  // namespace fl::testing
