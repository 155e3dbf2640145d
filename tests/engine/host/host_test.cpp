/*
 * Checks what the engine's host side does with links, quitting, settings files and the choice of
 * save folder. The HostTest cases act on the host of a running app and read the results from its
 * log, its lists of links and its clock. The other cases call HostSettings::load and
 * default_data_dir directly, with files and environment variables they set up first. The
 * environment belongs to the whole process, so these tests undo their changes to it before they
 * end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/host/host.h"
#include "support/app_test.h"

namespace fl {
namespace {

// Records on_quit.
class QuitWatcher : public Component {
 public:
  // Static because the scene creates the component and the test holds no instance. It outlives a
  // single test, so a test that counts sets it to zero first.
  static int quits;
  static void describe(TypeBuilder<QuitWatcher>&) {}

 protected:
  void on_quit() override { ++quits; }
};
int QuitWatcher::quits = 0;
// Lets the scene JSON below name the type "QuitWatcher".
FL_REGISTER_COMPONENT(QuitWatcher)

class HostTest : public fl::testing::AppTest {};

TEST_F(HostTest, OpeningALinkIsLoggedAndRecordedWithoutLaunchingInTests) {
  app->host().open_link("https://example.invalid/a b;$(rm -rf x)");
  // The space, semicolon and $(...) must reach the log unchanged, character for character.
  EXPECT_TRUE(log().contains("open link: https://example.invalid/a b;$(rm -rf x)"));
  ASSERT_EQ(app->host().opened_links().size(), 1u);
}

TEST_F(HostTest, AStoreLinkOpensAsTheStoresWebAddressOnADesktop) {
  const HostSettings& s = app->host().settings();
  // Only the store prefix is exchanged and the package name after it is kept; an address without
  // that prefix comes back as it was.
  EXPECT_EQ(app->host().desktop_address(s.store_details_link + "net.fireline.x"), s.store_web_details_link + "net.fireline.x");
  EXPECT_EQ(app->host().desktop_address("https://example.invalid/a"), "https://example.invalid/a");
}

// A link whose opener fails comes back once (and is logged) so the game can say so on screen.
TEST_F(HostTest, ALinkThatCannotBeOpenedIsReportedOnce) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path bin = fs::temp_directory_path() / ("fireline-opener-" + std::to_string(getpid()));
  fs::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 3\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  // Copied into a string, because the pointer from getenv may no longer be valid after the setenv
  // below.
  std::string path = std::getenv("PATH");
  // With this folder alone in PATH, a lookup of xdg-open finds the script that exits with 3. The
  // script names /bin/sh by its full path and so needs no PATH itself.
  setenv("PATH", bin.c_str(), 1);
  app->host().set_launch_links(true);
  app->host().open_link(app->host().settings().store_details_link + "net.fireline.x");
  setenv("PATH", path.c_str(), 1);
  std::vector<std::string> failed;
  // The failure may arrive later than open_link returns, so this asks up to 200 times, 10 ms
  // apart, about two seconds in all. The script's folder is removed only afterwards.
  for (int i = 0; i < 200 && failed.empty(); ++i) {
    failed = app->host().take_failed_links();
    if (failed.empty()) usleep(10000);
  }
  fs::remove_all(bin);
  const std::string web = app->host().settings().store_web_details_link + "net.fireline.x";
  // The link was given in its store form but is reported as the web address, the one that was
  // actually tried.
  EXPECT_EQ(failed, std::vector<std::string>{web});
  EXPECT_TRUE(log().contains("error: could not open link: " + web));
  EXPECT_TRUE(app->host().take_failed_links().empty());
}

TEST_F(HostTest, QuitEndsTheRunAfterTheCurrentFrameAndCallsOnQuit) {
  QuitWatcher::quits = 0;
  add_scene("q", R"({"objects": [{"name": "W", "components": [{"type": "QuitWatcher"}]}]})");
  start("q");
  app->host().quit();
  // quit() only leaves a request; the flag rises once a frame has run. Of the five frames asked
  // for next, one is counted.
  EXPECT_FALSE(app->quit_requested());
  run_frames(5);
  EXPECT_TRUE(app->quit_requested());
  EXPECT_EQ(QuitWatcher::quits, 1);
  EXPECT_EQ(app->clock().frame_count(), 1) << "no frame runs after the one that quit";
}

TEST(HostSettings, LoadsTheFileAndRefusesWhatItDoesNotKnow) {
  auto file = std::filesystem::temp_directory_path() / "fireline_settings_test.json";
  std::ofstream(file) << R"({"package_id": "net.example.x", "privacy_policy_link": "https://p.invalid"})";
  HostSettings s = HostSettings::load(file);
  EXPECT_EQ(s.package_id, "net.example.x");
  // A setting the file leaves out keeps its default.
  EXPECT_EQ(s.store_details_link, HostSettings::defaults().store_details_link);

  // Opening the stream again empties the file, so each check sees only its own JSON. Here the
  // value is a number where text is expected.
  std::ofstream(file) << R"({"package_id": 3})";
  EXPECT_THROW(HostSettings::load(file), SettingsError);
  std::ofstream(file) << R"({"pakage_id": "x"})";
  try {
    HostSettings::load(file);
    FAIL();
  } catch (const SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown setting \"pakage_id\""), std::string::npos);
  }
  std::filesystem::remove(file);
}

TEST(HostSettings, AnalyticsKeyComesFromTheEnvironmentFirst) {
  auto file = std::filesystem::temp_directory_path() / "fireline_settings_key.json";
  std::ofstream(file) << R"({"analytics_api_key": "FROMFILE"})";
  setenv("FIRELINE_ANALYTICS_API_KEY", "FROMENV", 1);
  EXPECT_EQ(HostSettings::load(file).analytics_api_key, "FROMENV");
  // Uncovers the file's value for the second check and keeps the variable from reaching later
  // tests.
  unsetenv("FIRELINE_ANALYTICS_API_KEY");
  EXPECT_EQ(HostSettings::load(file).analytics_api_key, "FROMFILE");
  std::filesystem::remove(file);
}

// The save folder from the environment, as the XDG rules have it; a variable left out is unset.
TEST(DefaultDataDir, FollowsTheXdgRulesAndRefusesWithNowhereToSave) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;  // null: refused
  };
  // A null xdg or home means the variable is unset. A relative XDG_DATA_HOME is passed over in
  // favour of HOME, so "relative/data" with "/home/p" gives /home/p/.local/share/fireline, while
  // an absolute one is enough without HOME.
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/fireline"},
      {"relative/data", "/home/p", "/home/p/.local/share/fireline"},
      {"", "/home/p", "/home/p/.local/share/fireline"},
      {nullptr, "/home/p", "/home/p/.local/share/fireline"},
      {"/x/data", nullptr, "/x/data/fireline"},
      {nullptr, nullptr, nullptr},
      {"relative/data", "", nullptr},
  };
  // Keeps "unset" apart from "set", so that the end of the test can restore either.
  auto keep = [](const char* name) { const char* v = std::getenv(name); return v ? std::optional<std::string>(v) : std::nullopt; };
  const auto home = keep("HOME"), xdg = keep("XDG_DATA_HOME"), own = keep("FIRELINE_DATA_DIR");
  auto put = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
  // Cleared so that only the two variables in the table decide the result.
  unsetenv("FIRELINE_DATA_DIR");
  for (const Case& c : cases) {
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    if (c.expected) {
      EXPECT_EQ(default_data_dir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    } else {
      try {
        default_data_dir();
        ADD_FAILURE() << "no refusal with XDG_DATA_HOME " << (c.xdg ? c.xdg : "(unset)");
      } catch (const DataDirError& e) {
        EXPECT_NE(std::string(e.what()).find("neither HOME nor XDG_DATA_HOME"), std::string::npos);
      }
    }
  }
  // The checks in the loop do not leave the test when they fail, so a wrong row still gets here
  // and the variables are restored.
  put("HOME", home ? home->c_str() : nullptr);
  put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
  put("FIRELINE_DATA_DIR", own ? own->c_str() : nullptr);
}

}  // namespace
}  // namespace fl
