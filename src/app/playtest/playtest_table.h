#pragma once
// `fireline playtest`: every run asked for, each in a process of its own (a few at a time), one
// line per run in a fixed order, then the table of wins and the causes of the losses.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/playtest/playtest_run.h"
#include "app/playtest/skill.h"

namespace fl::playtest {

struct PlaytestPlan {
  std::vector<int> modes{1, 2};
  std::vector<int> levels;  // empty: every level of each mode
  std::vector<int> difficulties{1};
  std::vector<Skill> skills = playtest::skills();
  uint64_t first_seed = 1, last_seed = 10;
  int jobs = 0;  // 0: one per core
};

// The command's texts into a plan: "" when they all read, else what is wrong with which.
std::string read_plan(const std::string& mode, const std::string& level, const std::string& difficulty,
                      const std::string& skill, const std::string& seeds, int jobs, PlaytestPlan& plan);

// Plays the plan and prints it; 0 when every run was played (whatever its outcome), 1 when a run
// could not be, 2 when the plan names no level the game has.
int run_playtest(const PlaytestPlan& plan, const ConfigMaker& make_config, std::ostream& out);

}  // namespace fl::playtest
