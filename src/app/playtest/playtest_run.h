#pragma once
// One run of the playtest: a fresh save, the game started at its main menu, the mode, level and
// difficulty chosen as a player chooses them, and the playtest player at the keys from the
// briefing to the result screen (or the time limit).
#include <cstdint>
#include <functional>
#include <string>

#include "app/playtest/skill.h"
#include "engine/app/application.h"

namespace fl::playtest {

class PlaytestPlayer;

// Seconds of play, from OK on the briefing, after which a run counts as timed out.
inline constexpr double kTimeLimit = 360;

struct RunSetup {
  int mode = 1;
  int level = 1;
  int difficulty = 1;  // 0 easy, 1 normal, 2 hard
  Skill skill;
  uint64_t seed = 1;
};

struct RunResult {
  enum class Outcome { won, lost, timed_out };
  Outcome outcome = Outcome::timed_out;
  double seconds = 0;  // of play
  int health = 0;      // left at the end
  int health_boxes_used = 0;
  int shots = 0, hits = 0, kills = 0;
  std::string cause;
};

const char* difficulty_name(int difficulty);
const char* outcome_name(RunResult::Outcome outcome);

// How the program builds its Application on a data folder (make_app_config).
using ConfigMaker = std::function<AppConfig(const std::string& data_dir)>;

// Plays the run on a fresh save folder; `each_frame` (tests) sees the game and the player after
// every frame of play. Throws what `make_config` throws (a store that cannot be made).
RunResult play_run(const RunSetup& setup, const ConfigMaker& make_config,
                   const std::function<void(Application&, const PlaytestPlayer&)>& each_frame = {});

// "M1 L01 normal novice seed 3 | won | 84.2 s | health 62 | boxes 1 | shots 57 | hits 31 |
// accuracy 54% | kills 6 | level complete": one line, the same for the same setup.
std::string result_line(const RunSetup& setup, const RunResult& result);
// The setup part of the line alone, for a run that could not be played.
std::string setup_label(const RunSetup& setup);

}  // namespace fl::playtest
