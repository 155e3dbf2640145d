// The `fireline` program: play, demo, script, validate, prefs, screenshot, timedemo, edit, levelstats.
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "app/app_setup.h"
#include "app/level_stats.h"
#include "app/playtest/playtest_table.h"
#include "app/script_runner.h"
#include "app/store_error.h"
#include "app/temp_folder.h"
#include "editor/player_levels.h"
#include "editor/scene_document.h"
#include "engine/core/log.h"
#include "engine/data/scene_json.h"
#include "engine/data/scene_library.h"
#include "engine/host/host.h"
#include "engine/store/preference_store.h"
#include "game/state/keys.h"

#if defined(FIRELINE_WINDOWED) && __has_include("app/windowed.h")
#include "app/windowed.h"
#include "editor/sdl/editor_window.h"
// Defined only when the build asks for a window and the header is there. Each window-only part
// below tests this name, so a build without windows still compiles and keeps its headless
// commands.
#define FIRELINE_HAS_WINDOW 1
#endif

namespace {

// Numbers on the command line, refused in words a player reads (CLI11's own checks print the
// whole range of a double).
template <typename Whole = int>
CLI::Validator whole_number_from(Whole least) {
  // `least` is captured by value, because the validator is called during parsing, long after this
  // function has returned.
  return CLI::Validator(
      [least](std::string& text) -> std::string {
        // from_chars skips no blanks and stops at the first character that is no digit, so the end
        // must be checked too: "12x" reads 12 but stops before the x and is refused. Empty text
        // and a number too large for the type set `error`. For an unsigned type a minus sign is an
        // error as well, so "-1" cannot wrap round to a huge seed.
        Whole value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size() || value < least)
          return fmt::format("expected a whole number from {}, not \"{}\"", least, text);
        return "";
      },
      fmt::format("INT>={}", least));
}

CLI::Validator seconds_above_zero() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // strtod reports trouble only through `end` and the value: "1.5s" leaves `end` on the s
        // and is refused. Writing !(value > 0) instead of value <= 0 also refuses "nan", which
        // fails every comparison, and isfinite refuses "inf" and an overflow such as "1e999".
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end || !(value > 0) || !std::isfinite(value))
          return fmt::format("expected a number of seconds above 0, not \"{}\"", text);
        return "";
      },
      "SECONDS>0");
}

// The commands that run the game, which --seed seeds.
const std::set<std::string> kSeededCommands = {"demo", "play", "screenshot", "script", "timedemo"};

// What was wrong with the command line, naming the word that was not understood.
std::string usage_problem(const CLI::App& cli, const CLI::ParseError& e) {
  // With a filter, get_subcommands gives the defined commands that pass it, here all of them;
  // without arguments, as for `chosen` below, it gives only those found on the command line.
  std::vector<std::string> commands;
  for (const CLI::App* sub : cli.get_subcommands([](const CLI::App*) { return true; })) commands.push_back(sub->get_name());
  const std::string known = fmt::format("{}", fmt::join(commands, ", "));
  const auto chosen = cli.get_subcommands();
  const std::string in = chosen.empty() ? "" : " for `fireline " + chosen.front()->get_name() + "`";
  const std::vector<std::string> rest = cli.remaining();
  // An unknown option is named before any other leftover word, wherever it stands. A single "-" is
  // not taken for an option.
  for (const std::string& word : rest)
    if (word.size() > 1 && word[0] == '-') return fmt::format("unknown option \"{}\"{}", word, in);
  // With `fireline paly` no command was chosen and "paly" is left over, so it is reported as an
  // unknown command. With `fireline prefs extra` the command is known and the word is an
  // unexpected argument. The parser's own message is used only when a command was chosen and no
  // word is left over, for example when a required argument is missing.
  if (!rest.empty()) {
    const std::string& word = rest.front();
    if (chosen.empty()) return fmt::format("unknown command \"{}\" (the commands: {})", word, known);
    return fmt::format("unexpected argument \"{}\"{}", word, in);
  }
  if (chosen.empty()) return fmt::format("give a command: {}", known);
  return e.what();
}

// Every shipped scene, or the scene files given (a level of the player's own, anywhere).
int validate_scenes(const std::vector<std::string>& files) {
  fl::SceneLibrary library(fl::game_root() / "scenes");
  // The name is kept beside the path for the report: a shipped scene is printed by its scene name,
  // a given file exactly as it was typed.
  std::vector<std::pair<std::string, std::filesystem::path>> checked;  // as named, the file
  for (auto& file : files) checked.emplace_back(file, file);
  if (files.empty())
    for (auto& name : library.scene_names()) checked.emplace_back(name, library.file_of(name + ".json"));
  // Finding nothing to check counts as a failure, so that a wrong game folder does not pass as a
  // good one.
  if (checked.empty()) {
    std::cerr << "no scenes in " << library.dir() << "\n";
    return 1;
  }
  for (auto& [name, file] : checked) {
    // Building the scene is the check: a bad file throws SceneError. The first one ends the run
    // with status 1, so the files after it are not looked at, while the "ok" lines before it have
    // already been printed.
    try {
      library.build_file(file);
      std::cout << "ok  " << name << "\n";
    } catch (const fl::SceneError& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
  }
  return 0;
}

int list_prefs(const std::string& data_dir) {
  std::filesystem::path dir = data_dir.empty() ? fl::default_data_dir() : std::filesystem::path(data_dir);
  std::filesystem::path file = fl::store_file(dir);
  // A player who has not saved yet has no store. That is an ordinary answer with status 0, given
  // without opening anything.
  if (!std::filesystem::exists(file)) {
    std::cout << "no store yet at " << file.string() << "\n";
    return 0;
  }
  auto store = fl::PreferenceStore::open(file);
  std::vector<std::pair<std::string, std::string>> rows;  // key, then kind and value
  for (auto& e : store->entries()) rows.emplace_back(e.key, std::string(fl::pref_kind_name(e.kind)) + "\t" + e.value);
  // Keys whose value cannot be read are listed too, marked as such; the sort afterwards puts them
  // among the others by key.
  for (auto& key : store->unreadable_keys()) rows.emplace_back(key, "unreadable");
  std::sort(rows.begin(), rows.end());
  for (auto& [key, rest] : rows) std::cout << key << "\t" << rest << "\n";
  return 0;
}

// The sound and graphics drivers keep their own notes off the terminal unless --verbose asks for
// them; a variable the player set himself stays as it is.
void quiet_drivers() {
  // The last argument 0 tells setenv to leave a variable alone that is already set.
  setenv("ALSOFT_LOGLEVEL", "0", 0);  // the sound library
  setenv("MESA_DEBUG", "silent", 0);
  setenv("EGL_LOG_LEVEL", "fatal", 0);
}

// The demo is an end-to-end script, so CI plays it too; it always starts from an empty store.
fl::ScriptOptions demo_options(bool verbose, std::uint64_t seed) {
  // Shared by the plain demo and the one told for a person, so both play the same script from the
  // same starting state.
  fl::ScriptOptions options;
  options.seed = seed;
  options.file = (fl::game_root() / "tests" / "e2e" / "demo.script").string();
  options.temp_data_dir = true;
  options.verbose = verbose;
  return options;
}

// A script played where it can be watched and heard: in a window at 60 frames a second, with sound.
void watch_when(bool windowed, fl::ScriptOptions& options) {
#ifdef FIRELINE_HAS_WINDOW
  // Only the hook is set here; the run itself still goes through run_script, windowed or not.
  if (windowed) options.attach = [](fl::Application& app) { return fl::watch(app); };
#else
  // Asking for a window in a build without one is no error: the script is still played, and its
  // own result decides the exit status.
  if (windowed) std::cout << "This build has no window support: playing headless.\n";
#endif
}

int run_demo(bool verbose, bool windowed, std::uint64_t seed) {
  fl::ScriptOptions options = demo_options(verbose, seed);
  watch_when(windowed, options);
  return fl::run_script(options, std::cout);
}

// The demo told for a person: what it did (its own "-- " lines) and how it ended. The whole
// transcript comes with --transcript, or by itself when a step failed.
int run_demo_account(bool verbose, bool transcript, std::uint64_t seed) {
  // The transcript goes straight to the terminal as it is made. Otherwise it is collected in `out`
  // first, because only the final status tells whether the short account or the whole text has to
  // be shown; until then nothing is printed.
  if (transcript) return fl::run_script(demo_options(verbose, seed), std::cout);
  std::ostringstream out;
  int status = fl::run_script(demo_options(verbose, seed), out);
  if (status != 0) {
    std::cout << out.str();
    return status;
  }
  std::istringstream lines(out.str());
  std::string line, result;
  while (std::getline(lines, line)) {
    // The prefix "  -- " is 5 characters long, so "  -- door open" is printed as "  door open".
    // The "script: " prefix is 8 characters; if several lines begin with it, the last one gives
    // the result.
    if (line.rfind("  -- ", 0) == 0) std::cout << "  " << line.substr(5) << "\n";
    if (line.rfind("script: ", 0) == 0) result = line.substr(8);
  }
  std::cout << "The demo played through: every one of its checks held (" << result << ").\n"
            << "Run `fireline play --transcript` for the whole transcript, or open a display to play.\n";
  return 0;
}

#ifdef FIRELINE_HAS_WINDOW
// "1280x720": both sides 16..4096 pixels.
bool parse_size(const std::string& text, int& width, int& height) {
  // The second %c is there to catch anything after the height, so exactly 3 conversions must
  // succeed: "1280x720" gives 3, "1280x720p" gives 4 and "1280" gives 1. The results are written
  // only at the end, so the caller's default size survives a refused text.
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x') return false;
  if (w < 16 || h < 16 || w > 4096 || h > 4096) return false;
  width = w, height = h;
  return true;
}
#endif

#ifdef FIRELINE_HAS_WINDOW
// `play --scene`: a scene by name (the shipped ones, then the player's levels), or a file anywhere.
bool first_scene(fl::Application& app, const std::string& name_or_file, std::string& scene) {
  // A word without a slash or a .json ending is a scene name, such as "Mode1"; "yard.json" and
  // "maps/yard" are both taken as files. `scene` is set only on success, and each failure has
  // already printed its reason when false is returned.
  const std::filesystem::path file(name_or_file);
  if (name_or_file.find('/') == std::string::npos && file.extension() != ".json") {
    if (!app.scenes().library().exists(name_or_file)) {
      std::cerr << "fireline play: no scene \"" << name_or_file << "\" in " << app.scenes().library().dir().string()
                << " or in your levels folder " << fl::levels_folder(app.host().data_dir()).string() << "\n";
      return false;
    }
    scene = name_or_file;
    return true;
  }
  // Reading can fail in two ways, an exception or an empty optional, and both end in a message and
  // false.
  std::optional<std::string> text;
  try {
    text = fl::read_scene_file(file, file.string());
  } catch (const fl::SceneError& e) {
    std::cerr << "fireline play: " << e.what() << "\n";
    return false;
  }
  if (!text) {
    std::cerr << "fireline play: " << file.string() << " cannot be read\n";
    return false;
  }
  // The rest of the game loads scenes by name, so the file's text is added to the library under
  // the file's stem: "maps/yard.json" becomes scene "yard".
  scene = file.stem().string();
  app.scenes().library().add_inline(scene, std::move(*text));
  return true;
}

// The editor's play-test: this program plays the scene in a window of its own, from a fresh save
// folder so the player's own saves stay as they are; the editor waits for it.
void play_test(const std::string& scene, const std::string& text, int level) {
  namespace fs = std::filesystem;
  // Stays in scope until the child has been waited for, since the child reads its scene from this
  // folder and keeps its saves there.
  const fl::TempFolder folder("fireline_playtest");
  if (!folder.made()) {
    std::cerr << "fireline edit: cannot make a folder for the play-test\n";
    return;
  }
  const fs::path& dir = folder.path();
  fs::create_directory(dir / "data");
  const fs::path file = dir / (scene + ".json");
  // The stream is a temporary, closed at the end of this statement, so the text has been written
  // out before the child opens the file.
  std::ofstream(file) << text;
  // On Linux /proc/self/exe is the running program itself, so the child is this same build
  // wherever it is installed. The scene is passed as a path ending in .json, which makes
  // first_scene read it as a file and not look it up by name.
  std::vector<std::string> args = {"/proc/self/exe", "--data-dir", (dir / "data").string(), "play", "--scene", file.string()};
  // Level 0 means no particular level. It must not be passed on, because the `--level` option of
  // `play` accepts only 1 and above.
  if (level > 0) args.insert(args.end(), {"--level", std::to_string(level)});
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, so `args` must not be changed from here on.
  // posix_spawn needs the closing null to find the end of the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // The wait blocks until the play-test window is closed. It also collects the finished child,
  // which would otherwise remain as a zombie process. How the game ended is not looked at.
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) waitpid(child, nullptr, 0);
}
#endif

}  // namespace

// Declares every command with its options, parses the line once, then runs the one command chosen.
// Status 2 means the command line was not usable or the build lacks the window a command needs; 1
// means the work itself failed; otherwise the command's own status is returned.
int main(int argc, char** argv) {
  CLI::App cli{"Fireline: a single-player first-person shooter"};
  cli.require_subcommand(1);
  // The global options go before or after the subcommand (the subcommands made below inherit this),
  // and each subcommand's help names them.
  cli.fallthrough();
  std::string data_dir;
  bool verbose = false;
  cli.add_option("--data-dir", data_dir, "Folder of the saved game (default: $FIRELINE_DATA_DIR or ~/.local/share/fireline)");
  cli.add_flag("--verbose", verbose, "Echo the engine log to stderr");
  // Optional, so that a given `--seed 0` can be told from no seed at all: commands that do not
  // play the game refuse the first and accept the second.
  std::optional<std::uint64_t> seed;
  cli.add_option("--seed", seed, "Seed of the game's random source, for the commands that play it (the same seed plays out the same)")
      ->check(whole_number_from<std::uint64_t>(0));
  cli.set_version_flag("--version", "fireline " FIRELINE_VERSION);

  auto* play = cli.add_subcommand("play", "Open the game window (runs the demo when there is no display)");
  bool fullscreen = false, transcript = false;
  play->add_flag("--fullscreen", fullscreen, "Start in fullscreen");
  std::string play_scene;
  // 0 stands for "not given"; the check on the option keeps a player from typing it.
  int play_level = 0;
  play->add_option("--scene", play_scene,
                   "Start this scene instead of the main menu: a name (a shipped scene or one of your levels) or a .json file");
  play->add_option("--level", play_level, "The level of a mission scene to play (1..)")->check(whole_number_from(1));
  play->add_flag("--transcript", transcript, "With no display: print the demo's whole transcript");

  auto* demo = cli.add_subcommand("demo", "Play a scripted round headless, from an empty store");
  bool demo_windowed = false;
  demo->add_flag("--windowed", demo_windowed, "Show the demo in a window");

  auto* timedemo = cli.add_subcommand("timedemo", "Play a script in a window as fast as it draws and print the frame times");
  std::string timedemo_script, timedemo_size;
  double timedemo_seconds = 0;
  timedemo->add_option("script", timedemo_script, "The script (tests/e2e/timedemo.script is the shipped one)")->required();
  timedemo->add_option("--size", timedemo_size, "Window size WxH (default 1280x720)");
  timedemo->add_option("--seconds", timedemo_seconds, "Stop after this many seconds of frames")->check(seconds_above_zero());
  // -1 stands for "not given", as 0 is already the value of "low". The transformer turns the word
  // into its number while parsing, so "high" arrives here as 2.
  int timedemo_quality = -1;
  timedemo->add_option("--quality", timedemo_quality, "Picture quality: low, medium or high (default: the driver's)")
      ->transform(CLI::CheckedTransformer(std::map<std::string, int>{{"low", 0}, {"medium", 1}, {"high", 2}}));

  auto* script = cli.add_subcommand("script", "Run a script of commands and expectations against the headless game");
  fl::ScriptOptions script_options;
  bool list_commands = false;
  script->add_option("file", script_options.file, "The script");
  script->add_flag("--commands", list_commands, "List the commands a script may use");
  script->add_option("--data-dir", script_options.data_dir, "Folder of the saved game for this run");
  script->add_flag("--temp-data-dir", script_options.temp_data_dir, "Use a fresh temporary data folder, removed afterwards");
  script->add_option("--scenes", script_options.scene_folders, "Another folder of scene files to search after scenes/");
  bool script_windowed = false;
  script->add_flag("--windowed", script_windowed, "Show the run in a window, with sound");

  auto* playtest = cli.add_subcommand("playtest", "Play levels headless with the playtest player and print how it fared");
  // These stay plain text at this point; read_plan checks them together once the command runs and
  // says what is wrong with them.
  std::string pt_mode = "all", pt_level = "all", pt_difficulty = "normal", pt_skill = "all", pt_seeds = "1-10";
  int pt_jobs = 0;
  playtest->add_option("--mode", pt_mode, "1, 2 or all")->capture_default_str();
  playtest->add_option("--level", pt_level, "A level number or all")->capture_default_str();
  playtest->add_option("--difficulty", pt_difficulty, "easy, normal, hard or all")->capture_default_str();
  playtest->add_option("--skill", pt_skill, "novice, regular or all")->capture_default_str();
  playtest->add_option("--seeds", pt_seeds, "Seeds A-B, one run each")->capture_default_str();
  playtest->add_option("--jobs", pt_jobs, "Runs played at once, each in its own process (default: one per core)");

  auto* validate = cli.add_subcommand("validate", "Check every shipped scene file, or the scene files given");
  std::vector<std::string> validate_files;
  validate->add_option("files", validate_files, "Scene files to check (a level of your own)");
  cli.add_subcommand("prefs", "List the stored keys, kinds and values");

  auto* shot = cli.add_subcommand("screenshot", "Render a scene to a PNG file");
  std::string shot_scene, shot_file, shot_script, shot_size;
  int shot_frames = 30;
  shot->add_option("scene", shot_scene, "Scene name")->required();
  shot->add_option("out", shot_file, "PNG file to write")->required();
  shot->add_option("--frames", shot_frames, "Frames to run before the picture")->check(whole_number_from(1));
  shot->add_option("--script", shot_script, "Script whose steps play first (any moment of play)")
      ->check(CLI::ExistingFile);
  shot->add_option("--size", shot_size, "Picture size WxH (default 1280x720)");
  std::string shot_settings;
  shot->add_option("--settings", shot_settings, "Show the settings screen open on this page")
      ->check(CLI::IsMember({"controls", "keys", "video", "audio", "gameplay", "accessibility"}));
  bool shot_world = false;
  shot->add_flag("--world", shot_world, "The 3D scene alone, without its canvases (the map screen's pictures)");
  std::string shot_texts;
  shot->add_option("--texts", shot_texts,
                   "Also write the texts drawn (words, box, colour) to this JSON file, and the picture without them beside it");

  auto* edit = cli.add_subcommand("edit", "Open a scene or a level of your own in the level editor (a new name makes a level)");
  std::string edit_scene;
  edit->add_option("scene", edit_scene,
                   "A shipped scene (Mode1, main_menu, ...), a level in your levels folder, or a .json file in one of those folders")
      ->required();
  bool edit_resave = false;
  edit->add_flag("--resave", edit_resave,
                 "Check the scene and write it back in the editor's layout, without a window (after a hand edit)");

  auto* levelstats = cli.add_subcommand("levelstats", "Measure a mission map: walkable area, roofs, floors, cover, sight");
  std::string stats_scene;
  // 0 asks for the map alone. It can only come from leaving the option out, since the check
  // refuses it on the command line.
  int stats_level = 0;
  levelstats->add_option("scene", stats_scene, "Mission scene (Mode1, Mode2)")->required();
  levelstats->add_option("--level", stats_level, "The map with this level's layout and content (default: the map alone)")
      ->check(CLI::PositiveNumber);

  // The empty filter gives every command defined, so this loop must come after the last
  // add_subcommand; a command added later would have no such footer.
  for (auto* sub : cli.get_subcommands({}))
    if (sub->get_footer().empty())
      sub->footer("Global options (before or after the subcommand):\n  --data-dir TEXT   Folder of the saved game\n"
                  "  --seed N          Seed of the game's random source (commands that play the game)\n"
                  "  --verbose         Echo the engine log to stderr\n");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also leaves the parser by an exception for `--help` and `--version`, with exit code 0.
    // These are not mistakes: exit() prints the text asked for.
    if (e.get_exit_code() == 0) return cli.exit(e);  // --help, --version
    std::cerr << "fireline: " << usage_problem(cli, e) << "\nRun `fireline --help` for the commands and their options.\n";
    return 2;
  }
  // Has to follow the parsing, which sets `verbose`, and come before any command opens a window or
  // sound, because the libraries read these variables when they start.
  if (!verbose) quiet_drivers();
  if (seed) {
    // There is a first entry here: the parse fails unless exactly one command is given.
    const CLI::App* command = cli.get_subcommands().front();
    if (!kSeededCommands.count(command->get_name())) {
      std::cerr << "fireline " << command->get_name() << ": --seed is for the commands that play the game ("
                << fmt::format("{}", fmt::join(kSeededCommands, ", ")) << ")\n";
      return 2;
    }
    // Every command that plays the game takes its seed from script_options, not just `script`;
    // without `--seed` the default set in ScriptOptions applies.
    script_options.seed = *seed;
  }

  try {
    if (cli.got_subcommand("validate")) return validate_scenes(validate_files);
    if (cli.got_subcommand("playtest")) {
      fl::playtest::PlaytestPlan plan;
      std::string why = fl::playtest::read_plan(pt_mode, pt_level, pt_difficulty, pt_skill, pt_seeds, pt_jobs, plan);
      if (!why.empty()) {
        std::cerr << "fireline playtest: " << why << "\n";
        return 2;
      }
      auto make_config = [](const std::string& dir) { return fl::make_app_config(dir, false); };
      return fl::playtest::run_playtest(plan, make_config, std::cout);
    }
    if (cli.got_subcommand("prefs")) return list_prefs(data_dir);
    // Tested before the command itself, so that `fireline script --commands` works without a
    // script file.
    if (cli.got_subcommand("script") && list_commands) {
      for (auto& c : fl::script_commands()) std::cout << c.usage << "\n";
      return 0;
    }
    if (cli.got_subcommand("script")) {
      if (script_options.file.empty()) {
        std::cerr << "fireline script: give the script file (or --commands)\n";
        return 2;
      }
      // `script` has a `--data-dir` of its own, which wins; the global one is used only when that
      // is empty.
      if (script_options.data_dir.empty()) script_options.data_dir = data_dir;
      script_options.verbose = verbose;
      watch_when(script_windowed, script_options);
      return fl::run_script(script_options, std::cout);
    }
    if (cli.got_subcommand("demo")) return run_demo(verbose, demo_windowed, script_options.seed);
    if (cli.got_subcommand("levelstats")) return fl::run_levelstats(stats_scene, stats_level, std::cout, std::cerr);
    if (cli.got_subcommand("timedemo")) {
#ifdef FIRELINE_HAS_WINDOW
      fl::TimedemoOptions options;
      options.script = timedemo_script;
      // An empty text means the option was not given, and the default size in the options stays. A
      // bad size ends the command before a window is opened.
      if (!timedemo_size.empty() && !parse_size(timedemo_size, options.width, options.height)) {
        std::cerr << "fireline timedemo: --size " << timedemo_size << ": expected WxH, each 16..4096 (1280x720)\n";
        return 2;
      }
      options.seconds = timedemo_seconds;
      options.quality = timedemo_quality;
      options.seed = script_options.seed;
      options.verbose = verbose;
      return fl::run_timedemo(options);
#else
      std::cerr << "fireline timedemo: this build has no window support\n";
      return 2;
#endif
    }
    if (cli.got_subcommand("play")) {
#ifdef FIRELINE_HAS_WINDOW
      const char* display = std::getenv("DISPLAY");
      const char* wayland = std::getenv("WAYLAND_DISPLAY");
      // A variable that is set but empty counts as no display. One of the two is enough, X11 or
      // Wayland.
      if ((display && *display) || (wayland && *wayland)) {
        fl::set_message_window(fl::show_message_window);
        fl::AppConfig config = fl::make_app_config(data_dir, verbose);
        // The seed must be in the configuration before the application is made, because the
        // configuration is moved into it on the next line.
        config.seed = script_options.seed;
        fl::Application app(std::move(config));
        app.host().set_launch_links(true);  // a player's links open in the browser
        fl::PlayOptions options{fullscreen};
        // Scene and level are settled before run_play: the scene has to be in the library, and the
        // level in the preferences, when the game starts.
        if (!play_scene.empty() && !first_scene(app, play_scene, options.first_scene)) return 1;
        if (play_level > 0) app.prefs().set(keys::SelectLevel, play_level);
        return fl::run_play(app, options);
      }
#endif
      // Reached in two cases: the build has no window support, or it has but neither display
      // variable is set.
      std::cout << "No display: running the headless demo instead.\n";
      return run_demo_account(verbose, transcript, script_options.seed);
    }
    if (cli.got_subcommand("edit")) {
      // The application is made even for `--resave`, which opens no window, because it supplies
      // the scene library and the data folder in which the level is looked for.
      fl::Application app(fl::make_app_config(data_dir, verbose));
      fl::editor::LevelFile level;
      try {
        level = fl::editor::find_or_make_level(app.scenes().library(), fl::levels_folder(app.host().data_dir()), edit_scene);
        if (level.made) std::cout << "made the new level " << level.file.string() << " from the village's first level\n";
        // Handled ahead of the window part below, so a level can be checked and written back in a
        // headless build as well.
        if (edit_resave) {
          auto document = fl::editor::SceneDocument::open(app.scenes().library(), level.scene);
          document.save();
          std::cout << "saved " << document.file().string() << "\n";
          return 0;
        }
      } catch (const fl::SceneError& e) {
        std::cerr << "fireline edit: " << e.what() << "\n";
        return 1;
      }
#ifdef FIRELINE_HAS_WINDOW
      // The editor is given play_test as a function to call, so starting the child process stays
      // in this program and out of the editor.
      return fl::editor::run_editor(app, level.scene, play_test);
#else
      std::cerr << "fireline edit: this build has no window support\n";
      return 2;
#endif
    }
    if (cli.got_subcommand("screenshot")) {
#ifdef FIRELINE_HAS_WINDOW
      // The options are copied over one by one; only the size needs parsing, and a bad one stops
      // the command before anything is rendered.
      fl::ScreenshotOptions shot_options;
      shot_options.scene = shot_scene;
      shot_options.out_png = shot_file;
      shot_options.frames = shot_frames;
      shot_options.script = shot_script;
      shot_options.settings_page = shot_settings;
      shot_options.texts_json = shot_texts;
      shot_options.world_only = shot_world;
      if (!shot_size.empty() && !parse_size(shot_size, shot_options.width, shot_options.height)) {
        std::cerr << "fireline screenshot: --size " << shot_size << ": expected WxH, each 16..4096 (1280x720)\n";
        return 2;
      }
      shot_options.data_dir = data_dir;
      shot_options.seed = script_options.seed;
      shot_options.verbose = verbose;
      return fl::run_screenshot(shot_options);
#else
      std::cerr << "fireline screenshot: this build has no window support\n";
      return 2;
#endif
    }
  } catch (const fl::StoreError& e) {
    // Handlers are tried in order, so this one stands before the general one to give store errors
    // their own report. The second argument is true when stderr is not a terminal, for example
    // when the game was started from a desktop icon and printed text would go unread.
    return fl::report_store_error(e, isatty(STDERR_FILENO) == 0, std::cerr);
  } catch (const std::exception& e) {
    // The last resort for whatever a command lets through: the reason in one line and status 1
    // instead of an abort.
    std::cerr << "fireline: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
