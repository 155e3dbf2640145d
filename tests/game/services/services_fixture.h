#pragma once
// A running game with the settings the rewarded video needs (an ad unit identifier of the
// network's form), an optional store file that survives restarts, and helpers for the ads stand-in.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include <string>

#include "engine/app/application.h"
#include "sdk/ads/rewarded_ad.h"
#include "support/app_test.h"

namespace services_testing {

inline constexpr const char* kAdUnitId = "fireline-ads-0000000000000000/0000000000";

// The AdsManager object of the menu's template, as an inline scene object.
inline constexpr const char* kAdsObject = R"({"name": "AdsManager", "components": [
  {"type": "AdsManager"}, {"type": "AudioSource"}, {"type": "RewardedVideoPanel"},
  {"type": "TimeManagement"}, {"type": "AnalyticsManager"}]})";

class ServicesTest : public fl::testing::AppTest {
 protected:
  ServicesTest() { restart(); }

  // A new run of the game: the store is kept when it lives in a file (use_store_file).
  void restart() {
    app.reset();
    fl::AppConfig config;
    config.settings.ad_unit_id = kAdUnitId;
    if (!store_file_.empty()) config.store = fl::PreferenceStore::open(store_file_);
    app = std::make_unique<fl::Application>(std::move(config));
    for (auto& [name, json] : scenes_) app->scenes().library().add_inline(name, json);
  }
  void use_store_file() {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');  // parameterised tests are named "Name/Case"
    store_dir_ = std::filesystem::temp_directory_path() / ("fireline-services-" + std::to_string(::getpid()) + "-" + test);
    std::filesystem::remove_all(store_dir_);
    std::filesystem::create_directories(store_dir_);
    store_file_ = store_dir_ / "prefs.sqlite";
    restart();
  }
  ~ServicesTest() override {
    app.reset();
    if (!store_dir_.empty()) std::filesystem::remove_all(store_dir_);
  }
  // Scenes given here are added again after every restart.
  void scene(const std::string& name, const std::string& json) {
    scenes_.emplace_back(name, json);
    add_scene(name, json);
  }
  void load(const std::string& name) {
    app->scenes().load(name);
    run_frames(1);
  }
  // Frames until the rewarded video has loaded.
  void wait_for_video() { run_frames(fl::sdk::AdNetwork::config().load_frames + 1); }

  std::vector<std::pair<std::string, std::string>> scenes_;
  std::filesystem::path store_dir_, store_file_;
};

}  // namespace services_testing
