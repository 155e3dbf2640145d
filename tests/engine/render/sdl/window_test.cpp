// The window's icon: the shipped picture takes, a missing or broken one is logged and left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/render/sdl/window.h"
#include "support/sdl/display.h"

namespace fl::testing {
namespace {

TEST(WindowIcon, TheGamesPictureIsSetAndABadFileIsLoggedNotFatal) {
  std::string why;
  auto window = open_hidden_window(why);
  // Opening can fail where there is no display; the reason comes back in why and the test skips
  // rather than fails.
  if (!window) GTEST_SKIP() << why;
  const std::filesystem::path assets = std::filesystem::path(FIRELINE_SOURCE_DIR) / "assets";
  Host host({}, {}, assets);
  EXPECT_TRUE(window->set_icon(host.icon_picture()));

  const auto broken = std::filesystem::temp_directory_path() / "fireline_broken_icon.png";
  // This file exists but cannot be decoded, while the second path below does not exist, so the
  // loop covers both ways of failing.
  std::ofstream(broken) << "not a picture";
  for (const auto& file : {broken, assets / "pictures" / "no_such_icon.png"}) {
    // Emptied on each pass, so the last line checked below was written for this file and not the
    // previous one.
    log().clear();
    EXPECT_FALSE(window->set_icon(file)) << file;
    ASSERT_FALSE(log().lines().empty());
    EXPECT_NE(log().lines().back().find("window icon"), std::string::npos) << log().lines().back();
  }
  std::filesystem::remove(broken);
}

}  // namespace
}  // namespace fl::testing
