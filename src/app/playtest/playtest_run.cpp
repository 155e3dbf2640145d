/*
 * Plays one mission from a fresh save to its result and sums it up in a line of text. The run
 * writes the chosen mode, level and difficulty into the preferences, loads the mission scene, then
 * alternates the bot's decision with one frame until the scene changes or a time limit passes. Win
 * or loss is read from the scene and panel shown at the end, while the counts come from the bot's
 * tally and senses. The cause of a loss is worked out last, because it needs those results.
 */
#include "app/playtest/playtest_run.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "app/playtest/playtest_player.h"
#include "engine/app/application.h"
#include "framework/difficulty.h"
#include "framework/player_controller.h"
#include "game/mission/level_handling.h"
#include "game/state/keys.h"

namespace fl::playtest {

namespace {

constexpr double kMenuSeconds = 0.6;     // the main menu's loading screen, then the first start's gifts
constexpr double kBriefingLongest = 90;  // seconds the briefing may take before the run is given up
constexpr int kResultFrames = 30;        // frames the result screen may take to show its panel
constexpr double kNoEnemyFound = 60;     // seconds without a contact that mean the enemy was not found
constexpr int kFreshHealthBoxes = 3;     // what a fresh save holds

// A fresh save folder, removed with this.
class FreshSave {
 public:
  FreshSave() {
    // mkdtemp overwrites the six X's in place, so the pattern must be writable and is the real
    // path only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "fireline-playtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder for a playtest run");
    dir_ = pattern;
  }
  ~FreshSave() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  FreshSave(const FreshSave&) = delete;
  FreshSave& operator=(const FreshSave&) = delete;
  std::string dir() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

bool panel_shown(Application& app, const char* path) {
  SceneObject* o = app.scenes().find_path(path);
  return o && o->active_in_hierarchy();
}

// Why a run that did not end in a win ended, as far as the play shows it.
std::string cause_of_loss(const RunResult& r, bool died, const PlaytestPlayer& bot, double now) {
  // The first match wins: a bot that had run dry and was then hit from out of view is reported as
  // out of ammunition.
  const PlaytestPlayer::Tally& t = bot.tally();
  if (r.outcome == RunResult::Outcome::lost) {
    if (!died) return "an enemy reached the guarded zone";
    if (t.dry) return "killed: out of ammunition";
    if (t.last_hit_unseen) return "killed: shot from out of view";
    if (r.health_boxes_used >= kFreshHealthBoxes) return "killed: health boxes spent";
    return "killed in a fight";
  }
  if (t.dry) return "out of ammunition";
  // last_contact starts at 0, so a run that never perceived a soldier also ends up here.
  if (now - t.last_contact > kNoEnemyFound) return "no enemy found";
  return "still fighting";
}

}  // namespace

const char* difficulty_name(int difficulty) {
  static constexpr const char* kNames[] = {"easy", "normal", "hard"};
  return difficulty >= 0 && difficulty < 3 ? kNames[difficulty] : "?";
}

const char* outcome_name(RunResult::Outcome outcome) {
  switch (outcome) {
    case RunResult::Outcome::won:
      return "won";
    case RunResult::Outcome::lost:
      return "lost";
    case RunResult::Outcome::timed_out:
      break;
  }
  return "timed out";
}

RunResult play_run(const RunSetup& setup, const ConfigMaker& make_config,
                   const std::function<void(Application&, const PlaytestPlayer&)>& each_frame) {
  // Declared before the Application so that it is destroyed after it, and the folder outlasts
  // everything that uses it.
  FreshSave save;
  AppConfig config = make_config(save.dir());
  // The run's seed replaces whatever the maker put there; the bot gets the same one.
  config.seed = setup.seed;
  Application app(std::move(config));
  app.start("main_menu");
  app.run_for(kMenuSeconds);
  // What the mode, level and gameplay settings screens save when the player picks them.
  app.prefs().set(keys::SelectMode, setup.mode);
  app.prefs().set(keys::SelectLevel, setup.level);
  app.prefs().set(fw::DifficultyKey, setup.difficulty);
  const std::string mission = "Mode" + std::to_string(setup.mode);
  app.scenes().load(mission);
  // The loop below needs the mission to be the active scene already. If it is not after this
  // frame, the loop is skipped and the run is reported as not started.
  app.run_frame();

  PlaytestPlayer bot(app, setup.skill, setup.seed);
  RunResult result;
  // A negative start means the briefing is still up.
  double started = -1, now = 0;
  bool died = false;
  using n_level_handeling::level_handeling;
  while (app.scenes().active_scene_name() == mission && !app.scenes().load_pending()) {
    bot.think();
    app.run_frame();
    if (each_frame) each_frame(app, bot);
    now = app.clock().game_time();
    if (started < 0 && level_handeling::is_time) started = now;
    if (auto* player = fw::PlayerController::current()) {
      // Without a current player the last reading stays.
      result.health = std::max(0, static_cast<int>(std::lround(bot.senses().hud().health)));
      // Latched, since the player object may be gone by the time the result is read.
      died = died || player->dead();
    }
    // Two limits on game time: with play starting at 12 s, the run stops once the clock passes 372
    // s; if it never starts, once it passes 90 s.
    if (started < 0 ? now > kBriefingLongest : now - started > kTimeLimit) break;
  }
  bot.release();
  // A requested scene change gets one frame to take place, so the checks below see the result
  // screen.
  if (app.scenes().load_pending()) app.run_frame();
  for (int i = 0; i < kResultFrames && app.scenes().active_scene_name() == "level_end"; ++i) {
    if (panel_shown(app, "Canvas/LevelComplete") || panel_shown(app, "Canvas/LevelFailed")) break;
    app.run_frame();
  }
  if (died) result.health = 0;
  result.seconds = started < 0 ? 0 : now - started;
  result.health_boxes_used = bot.tally().health_boxes_used;
  result.shots = bot.tally().shots;
  result.hits = bot.senses().hits();
  result.kills = bot.senses().kills();
  // A win needs the completion panel; the result screen without it counts as a loss.
  if (app.scenes().active_scene_name() == "level_end" && panel_shown(app, "Canvas/LevelComplete")) {
    result.outcome = RunResult::Outcome::won;
    result.cause = "level complete";
  } else if (app.scenes().active_scene_name() == "level_end") {
    result.outcome = RunResult::Outcome::lost;
    result.cause = cause_of_loss(result, died, bot, now);
  } else if (app.scenes().active_scene_name() != mission) {
    result.outcome = RunResult::Outcome::lost;
    result.cause = "the mission did not start (no such level?)";
  } else {
    result.outcome = RunResult::Outcome::timed_out;
    result.cause = started < 0 ? "the briefing never ended" : cause_of_loss(result, died, bot, now);
  }
  return result;
}

std::string setup_label(const RunSetup& s) {
  // Fixed widths keep the lines aligned: mode 1, level 1, normal, novice, seed 3 gives "M1 L01
  // normal novice  seed  3".
  return fmt::format("M{} L{:02} {:<6} {:<7} seed {:>2}", s.mode, s.level, difficulty_name(s.difficulty), s.skill.name,
                     s.seed);
}

std::string result_line(const RunSetup& s, const RunResult& r) {
  // Without shots accuracy is 0, which avoids dividing by zero; 31 hits of 57 shots give 54.
  int accuracy = r.shots > 0 ? static_cast<int>(std::lround(100.0 * r.hits / r.shots)) : 0;
  return fmt::format("{} | {:<9} | {:5.1f} s | health {:>3} | boxes {} | shots {:>3} | hits {:>3} | accuracy {:>3}% | "
                     "kills {:>2} | {}",
                     setup_label(s), outcome_name(r.outcome), r.seconds, r.health, r.health_boxes_used, r.shots, r.hits,
                     accuracy, r.kills, r.cause);
}

}  // namespace fl::playtest
