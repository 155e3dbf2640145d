// Stored values from a tampered or damaged save: every key the game knows, and some it does not,
// with any kind and any value; then the menu, a mission of the stored mode and the result screen.
// Each must start and run; a bad value is the game's to log and replace.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "framework/daily_rewards/daily_rewards.h"
#include "game/state/keys.h"

namespace {

template <typename... Key>
void add_names(std::vector<std::string>& names, const Key&... key) {
  (names.push_back(key.name), ...);
}

// Names only: the fuzzer writes any kind under them, whatever kind the game declares.
std::vector<std::string> known_keys() {
  std::vector<std::string> k;
  add_names(k, keys::TotalCash, keys::TotalHealthBox, keys::FirstStart, keys::Mode2_Open, keys::Mode3_Open,
            keys::SelectMode, keys::SelectLevel, keys::SelectMap, keys::SelectStory, keys::SelectIem, keys::Sound,
            keys::Volume, keys::ShowGDPR, keys::ShowPopUp, keys::CheckCounter, keys::ShowRate_us,
            keys::DAILY_BONUS_LAST_TIME_, keys::DAILY_BONUS_NUMBER_, keys::DONT_SHOW_AGAIN_, keys::CashPref,
            keys::deathcash, keys::cpaGames, fl::daily_reward_keys::LastReward, fl::daily_reward_keys::LastRewardTime,
            fl::daily_reward_keys::DebugTime);
  for (int i = 1; i <= 3; ++i) add_names(k, keys::HighestLevelM(i));
  for (int i = 0; i <= 16; ++i) add_names(k, keys::BuyItem(i));
  for (int i = 0; i <= 6; ++i) add_names(k, keys::UnlockGun(i));
  return k;
}

void run_scene(fl::Application& app, const char* scene, int frames) {
  app.scenes().load(scene);
  app.run_frames(frames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> keys = known_keys();
  FuzzedDataProvider in(data, size);
  fl::Application app;
  auto& prefs = app.prefs();
  while (in.remaining_bytes() > 0) {
    const std::string key = in.ConsumeBool() ? keys[in.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)] : in.ConsumeRandomLengthString(16);
    switch (in.ConsumeIntegralInRange(0, 2)) {
      case 0:
        prefs.set_int(key, in.ConsumeIntegral<std::int32_t>());
        break;
      case 1: {
        const float v = in.ConsumeFloatingPoint<float>();
        if (!std::isnan(v)) prefs.set_float(key, v);  // the store refuses NaN by design
        break;
      }
      default:
        prefs.set_text(key, in.ConsumeRandomLengthString(32));
    }
  }
  app.start("main_menu");
  app.run_frames(90);  // the daily bonus and the pop-ups wait a second
  run_scene(app, prefs.get(keys::SelectMode) == 2 ? "Mode2" : "Mode1", 30);
  run_scene(app, "level_end", 30);
  return 0;
}
