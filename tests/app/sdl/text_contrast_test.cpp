// Every text on the shipped screens reads against what lies behind it: tools/text_contrast.py
// measures them from the program's own pictures and holds them to 4.5:1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/sdl/display.h"

namespace fl::testing {
namespace {

namespace fs = std::filesystem;

TEST(TextContrast, EveryTextOnTheShippedScreensHasAtLeastFourAndAHalfToOne) {
  if (std::string why = ensure_display(); !why.empty()) GTEST_SKIP() << why;
  fs::path log = fs::temp_directory_path() / ("fireline-contrast-" + std::to_string(getpid()) + ".txt");
  int status = run_program({"/usr/bin/python3", FIRELINE_SOURCE_DIR "/tools/text_contrast.py", "--fireline",
                            FIRELINE_PROGRAM, "--min", "4.5"},
                           log.string());
  std::ifstream in(log);
  std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(log);
  EXPECT_EQ(status, 0) << said;
}

}  // namespace
}  // namespace fl::testing
