#pragma once
// The script runner: drives the headless game from a text file, one command a line, and prints
// a transcript (scene loads, engine log lines, failed steps with their line numbers).
// Commands live in one table; gameplay layers add theirs with FL_SCRIPT_COMMAND in src/app.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace fl {

class Application;

struct ScriptCommand {
  std::string name;
  int min_args = 0, max_args = 0;
  std::string usage;  // "move-to PATH|X,Y,Z"
  // Checks the arguments before anything runs: "" when they are well-formed, else why not.
  std::function<std::string(const std::vector<std::string>& args)> check;
  // Runs the step: "" when it held, else what went wrong (the step fails, the script goes on).
  std::function<std::string(Application& app, const std::vector<std::string>& args)> run;
};

bool register_script_command(ScriptCommand command);
const std::vector<ScriptCommand>& script_commands();

// Registers a command from a .cpp under src/app:
//   FL_SCRIPT_COMMAND(fire, {"fire", 0, 1, "fire [N]", check_fn, run_fn})
#define FL_SCRIPT_COMMAND(id, ...) static const bool fl_script_command_##id = ::fl::register_script_command(__VA_ARGS__);

// Helpers for commands.
bool parse_int(const std::string& text, int& out);
bool parse_float(const std::string& text, float& out);
bool parse_vec3(const std::string& text, float out[3]);  // "X,Y,Z"
// Waits, holds and sleeps last from 0 to an hour, so no script can stall a run.
constexpr float kMaxScriptSeconds = 3600;
// "" for a number of seconds in that range, else what was expected.
std::string check_seconds(const std::string& text);

struct ScriptOptions {
  std::string file;
  std::string data_dir;  // empty: the default data directory
  bool temp_data_dir = false;
  // Further folders of scene files the script may start (tests/scenes for the end-to-end scripts).
  std::vector<std::string> scene_folders;
  bool verbose = false;
  uint64_t seed = Random::kDefaultSeed;
  // Called once the game is set up, before the first step; what it returns lives until the last
  // step (the windowed demo's window).
  std::function<std::shared_ptr<void>(Application&)> attach;
};

// One checked line of a script.
struct ScriptStep {
  int line;
  const ScriptCommand* command;
  std::vector<std::string> args;
  std::string text;
};

// Reads and checks every line before anything runs; what is wrong goes to `out` as FILE:LINE: why.
bool parse_script(std::istream& in, const std::string& file, std::vector<ScriptStep>& steps, std::ostream& out);

struct ScriptTally {
  int passed = 0, failed = 0;
};
// Runs checked steps against a running game, printing the transcript to `out`.
ScriptTally run_steps(Application& app, const std::vector<ScriptStep>& steps, const std::string& file, std::ostream& out);

// Runs the script; returns the process exit status (0 only when every step held).
int run_script(const ScriptOptions& options, std::ostream& out);

}  // namespace fl
