// `fireline screenshot` on the shipped scenes: the picture is not blank, and the buttons are where
// their UiRects put them. The same scene run headless says where that is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/windowed.h"
#include "engine/app/application.h"
#include "engine/data/scene_library.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "support/sdl/display.h"
#include "support/sdl/picture_check.h"

namespace fl::testing {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why = ensure_display();
    if (!why.empty()) GTEST_SKIP() << why;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("fireline-shot-") + info->name() + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }

  // Runs the program; returns its exit status and keeps its output in `output_`.
  int screenshot(const std::string& scene, const fs::path& out, int frames, std::vector<std::string> more = {}) {
    fs::path log = dir_ / "output.txt";
    std::vector<std::string> args{FIRELINE_PROGRAM, "--data-dir", (dir_ / "data").string(), "screenshot", scene,
                                  out.string(), "--frames", std::to_string(frames)};
    args.insert(args.end(), more.begin(), more.end());
    int status = run_program(args, log.string());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output_ = text.str();
    return status;
  }

  // Takes the picture and checks it against the scene run headless for the same frames.
  void expect_scene_drawn(const std::string& scene, int frames) {
    if (!fs::exists(game_root() / "scenes" / (scene + ".json")))
      GTEST_SKIP() << "scene " << scene << " is not shipped yet";
    fs::path out = dir_ / (scene + ".png");
    ASSERT_EQ(screenshot(scene, out, frames), 0) << output_;
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(read_png(out, img, error)) << error;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_GT(colour_count(img), 8u) << "the picture is (nearly) blank";

    Application app;
    app.start(scene);
    app.run_frames(frames);
    EXPECT_GT(expect_buttons_where_the_scene_puts_them(img, app.scenes()), 0)
        << "no button of " << scene << " is in view";
  }

  fs::path dir_;
  std::string output_;
};

TEST_F(ScreenshotTest, MainMenu) { expect_scene_drawn("main_menu", 90); }

TEST_F(ScreenshotTest, LevelResult) { expect_scene_drawn("level_end", 60); }

// The README's mission picture: a script plays into the fight first, at the size asked for; the
// textured, lit frame is far from a few flat colours.
TEST_F(ScreenshotTest, AScriptPlaysIntoAMissionBeforeThePicture) {
  fs::path out = dir_ / "fight.png";
  ASSERT_EQ(screenshot("main_menu", out, 5,
                       {"--script", (game_root() / "docs" / "screenshots" / "mission.script").string(), "--size", "640x360"}),
            0)
      << output_;
  RgbaImage img;
  std::string error;
  ASSERT_TRUE(read_png(out, img, error)) << error;
  EXPECT_EQ(img.width, 640);
  EXPECT_EQ(img.height, 360);
  EXPECT_GT(colour_count(img), 150u);

  EXPECT_EQ(screenshot("main_menu", out, 1, {"--size", "640by360"}), 2);
  EXPECT_NE(output_.find("--size 640by360: expected WxH"), std::string::npos) << output_;
}

TEST_F(ScreenshotTest, AMissingSceneIsNamedAndNoPictureIsWritten) {
  fs::path out = dir_ / "none.png";
  int status = screenshot("no_such_scene", out, 1);
  EXPECT_NE(status, 0);
  EXPECT_NE(output_.find("no_such_scene"), std::string::npos) << output_;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(ScreenshotTest, AnUnwritablePictureFileIsNamed) {
  auto shipped = SceneLibrary(game_root() / "scenes").scene_names();
  ASSERT_FALSE(shipped.empty());
  fs::path out = dir_ / "no_such_folder" / "picture.png";
  EXPECT_EQ(screenshot(shipped.front(), out, 1), 1);
  EXPECT_NE(output_.find("cannot write " + out.string()), std::string::npos) << output_;
}

// The global options work after the subcommand as before it: the store goes where --data-dir says.
TEST_F(ScreenshotTest, GlobalOptionsComeAfterTheSubcommandToo) {
  fs::path data = dir_ / "after", out = dir_ / "menu.png";
  int status = run_program({FIRELINE_PROGRAM, "screenshot", "main_menu", out.string(), "--frames", "2", "--data-dir",
                            data.string(), "--verbose"},
                           (dir_ / "output.txt").string());
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
  EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.sqlite3"));
}

// With no display at all, play runs the demo and tells a person what it did, not its transcript.
TEST_F(ScreenshotTest, PlayWithNoDisplayGivesAShortAccountOfTheDemo) {
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  fs::path log = dir_ / "play.txt";
  int status = run_program({FIRELINE_PROGRAM, "play", "--data-dir", (dir_ / "data").string()}, log.string());
  setenv("DISPLAY", display.c_str(), 1);
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << text;
  EXPECT_NE(text.find("The demo played through"), std::string::npos) << text;
  EXPECT_EQ(text.find("scene loaded:"), std::string::npos) << "the transcript is left out:\n" << text;
}

// With a display that does not answer, play says why and stops with its own status.
TEST_F(ScreenshotTest, PlayWithoutADisplaySaysSoAndStops) {
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("DISPLAY", ":4242", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);  // no falling back to a console or offscreen driver
  fs::path log = dir_ / "play.txt";
  int status = run_program({FIRELINE_PROGRAM, "--data-dir", (dir_ / "data").string(), "play"}, log.string());
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, kNoWindowExit) << text;
  EXPECT_NE(text.find("fireline play: cannot open a display"), std::string::npos) << text;
}

}  // namespace
}  // namespace fl::testing
