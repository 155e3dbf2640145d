/*
 * Turns a text script into checked steps, runs them in order against a fresh Application and
 * counts how many passed. Commands sit in one table, which register_script_command extends and the
 * built-in ones join on the first lookup. The script is parsed to its end before a step runs, so a
 * command has two halves: a check that sees just the words, and a run that sees the application
 * and returns an empty text for success or the reason for failure. Steps keep pointers into the
 * table, so register commands before parsing, not while steps are in use.
 */
#include "app/script_runner.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/app_setup.h"
#include "app/temp_folder.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/ui/widgets.h"

namespace fl {

namespace {

// Built on first use, so a command registered from another file's static initialiser finds the
// vector already constructed, whatever order the files initialise in.
std::vector<ScriptCommand>& table() {
  static std::vector<ScriptCommand> commands;
  return commands;
}

// Splits a line into words; "double quotes" keep spaces (\" and \\ escape inside them), and a
// '#' outside quotes starts a comment.
bool split_words(const std::string& line, std::vector<std::string>& out, std::string& error) {
  // Quotes and '#' count only where a word begins: a#b is one word, and a"b c" splits into a"b and
  // c". A closing quote ends its word even with no space after it, so "a"b gives a and b.
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // Whatever follows the backslash is taken as it stands, so \n gives the letter n and a
        // path in quotes needs its backslashes doubled. Outside quotes a backslash is an ordinary
        // character.
        if (c == '\\' && i < line.size()) {
          word += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    // An empty pair of quotes still counts as a word, which is how a script passes an empty
    // argument.
    out.push_back(word);
  }
  return true;
}

std::string no_check(const std::vector<std::string>&) { return ""; }

std::string check_number(const std::vector<std::string>& a) { return check_seconds(a[0]); }

// Matches the type name exactly; with several components of that type the first in the object's
// list is taken.
Component* component_named(SceneObject& o, const std::string& type) {
  for (auto& c : o.components())
    if (c->type().name() == type) return c.get();
  return nullptr;
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// An entry gives name, fewest and most arguments, usage, check and run. The parser counts the
// arguments before calling either function, so both may index up to the minimum freely; past that
// they must look at a.size(), as "call" does.
void register_core_commands() {
  auto add = [](ScriptCommand c) { register_script_command(std::move(c)); };
  add({"start", 1, 1, "start SCENE", no_check, [](Application& app, const std::vector<std::string>& a) {
         app.start(a[0]);
         return std::string();
       }});
  add({"load", 1, 1, "load SCENE", no_check, [](Application& app, const std::vector<std::string>& a) {
         // Errors are told apart by count, so those from earlier steps don't fail this one. The
         // comparison comes after the frame, so an error raised during it counts too; with several
         // new ones the last is reported.
         size_t errors = app.errors().size();
         app.scenes().load(a[0]);
         app.run_frame();
         return app.errors().size() > errors ? app.errors().back() : std::string();
       }});
  add({"frames", 1, 1, "frames N",
       [](const std::vector<std::string>& a) {
         int n;
         return parse_int(a[0], n) && n >= 0 ? "" : "expected a frame count, got \"" + a[0] + "\"";
       },
       [](Application& app, const std::vector<std::string>& a) {
         // The check has already accepted this text while parsing, so the result of the second
         // parse needs no test. The same holds for the other commands that parse again.
         int n = 0;
         parse_int(a[0], n);
         app.run_frames(n);
         return std::string();
       }});
  add({"wait", 1, 1, "wait SECONDS", check_number, [](Application& app, const std::vector<std::string>& a) {
         float s = 0;
         parse_float(a[0], s);
         app.run_for(s);
         return std::string();
       }});
  // Blocks the thread in real time without running a frame, whereas "wait" runs the application
  // for the given seconds.
  add({"sleep", 1, 1, "sleep SECONDS", check_number, [](Application&, const std::vector<std::string>& a) {
         float s = 0;
         parse_float(a[0], s);
         std::this_thread::sleep_for(std::chrono::duration<double>(s));
         return std::string();
       }});
  add({"press", 1, 1, "press PATH", no_check,
       [](Application& app, const std::vector<std::string>& a) { return app.press(a[0]); }});
  // Object, component and operation can be looked up only in the running scene, so a wrong name
  // shows as a failed step and not as a parse error. Nothing is called until every part has been
  // resolved.
  add({"call", 3, 4, "call PATH COMPONENT OPERATION [ARG]", no_check,
       [](Application& app, const std::vector<std::string>& a) -> std::string {
         SceneObject* o = app.scenes().find_path(a[0], true);
         if (!o) return "no object " + in_quotes(a[0]);
         Component* c = component_named(*o, a[1]);
         if (!c) return in_quotes(a[0]) + " has no " + a[1];
         const OperationInfo* op = c->type().operation(a[2]);
         if (!op) return a[1] + " has no operation " + in_quotes(a[2]);
         OpArg arg;
         if (a.size() == 4) {
           int i;
           float f;
           // The operation's declared kind decides how the fourth word is read: for an Int, 5 is
           // passed on and 5.5 is refused, while for Text both go through unchanged.
           switch (op->arg) {
             case ArgKind::Int:
               if (!parse_int(a[3], i)) return "expected an integer argument, got " + in_quotes(a[3]);
               arg = i;
               break;
             case ArgKind::Float:
               if (!parse_float(a[3], f)) return "expected a number argument, got " + in_quotes(a[3]);
               arg = f;
               break;
             case ArgKind::Text: arg = a[3]; break;
             case ArgKind::Object: {
               SceneObject* target = app.scenes().find_path(a[3], true);
               if (!target) return "no object " + in_quotes(a[3]);
               arg = target;
               break;
             }
             case ArgKind::None: return a[2] + " takes no argument";
           }
         } else if (op->arg != ArgKind::None) {
           return a[2] + " takes " + arg_kind_name(op->arg);
         }
         c->call(a[2], arg);
         return "";
       }});
  add({"set-pref", 3, 3, "set-pref KEY int|float|text VALUE",
       [](const std::vector<std::string>& a) -> std::string {
         int i;
         float f;
         if (a[1] == "int") return parse_int(a[2], i) ? "" : "expected an integer value, got " + in_quotes(a[2]);
         if (a[1] == "float") return parse_float(a[2], f) ? "" : "expected a number value, got " + in_quotes(a[2]);
         if (a[1] == "text") return "";
         return "expected int, float or text, got " + in_quotes(a[1]);
       },
       [](Application& app, const std::vector<std::string>& a) {
         int i = 0;
         float f = 0;
         if (a[1] == "int" && parse_int(a[2], i)) app.prefs().set_int(a[0], i);
         if (a[1] == "float" && parse_float(a[2], f)) app.prefs().set_float(a[0], f);
         if (a[1] == "text") app.prefs().set_text(a[0], a[2]);
         return std::string();
       }});
  // Compares text with text, so an entry stored as 1 does not match 1.0. The kind is not compared;
  // it appears just in the failure message.
  add({"expect-pref", 2, 2, "expect-pref KEY VALUE", no_check,
       [](Application& app, const std::vector<std::string>& a) -> std::string {
         for (auto& e : app.prefs().entries())
           if (e.key == a[0])
             return e.value == a[1] ? "" : in_quotes(a[0]) + " is " + e.value + " (" + pref_kind_name(e.kind) + ")";
         return in_quotes(a[0]) + " is not set";
       }});
  add({"expect-active", 1, 1, "expect-active PATH", no_check,
       [](Application& app, const std::vector<std::string>& a) -> std::string {
         SceneObject* o = app.scenes().find_path(a[0], true);
         if (!o) return "no object " + in_quotes(a[0]);
         return o->active_in_hierarchy() ? "" : in_quotes(a[0]) + " is not active";
       }});
  // A missing object fails this as it fails expect-active, so a misspelt path cannot pass for an
  // inactive object.
  add({"expect-inactive", 1, 1, "expect-inactive PATH", no_check,
       [](Application& app, const std::vector<std::string>& a) -> std::string {
         SceneObject* o = app.scenes().find_path(a[0], true);
         if (!o) return "no object " + in_quotes(a[0]);
         return o->active_in_hierarchy() ? in_quotes(a[0]) + " is active" : "";
       }});
  add({"expect-text", 2, 2, "expect-text PATH \"TEXT\"", no_check,
       [](Application& app, const std::vector<std::string>& a) -> std::string {
         SceneObject* o = app.scenes().find_path(a[0], true);
         if (!o) return "no object " + in_quotes(a[0]);
         auto* t = o->get_component<Text>();
         if (!t) return in_quotes(a[0]) + " has no Text";
         return t->text == a[1] ? "" : in_quotes(a[0]) + " shows " + in_quotes(t->text);
       }});
  add({"expect-scene", 1, 1, "expect-scene NAME", no_check,
       [](Application& app, const std::vector<std::string>& a) -> std::string {
         auto& name = app.scenes().active_scene_name();
         return name == a[0] ? "" : "the active scene is " + in_quotes(name);
       }});
  add({"expect-log", 1, 1, "expect-log \"LINE\"", no_check, [](Application&, const std::vector<std::string>& a) {
         return log().contains(a[0]) ? std::string() : "no log line " + in_quotes(a[0]);
       }});
  // Returns why the question could not be answered, and writes `out` only when it could. Both
  // commands below capture it by copy, because this local is gone by the time they run.
  auto playing = [](Application& app, const std::string& path, bool& out) -> std::string {
    SceneObject* o = app.scenes().find_path(path, true);
    if (!o) return "no object " + in_quotes(path);
    auto* a = o->get_component<AudioSource>();
    if (!a) return in_quotes(path) + " has no AudioSource";
    out = a->is_playing();
    return "";
  };
  add({"expect-playing", 1, 1, "expect-playing PATH", no_check,
       [playing](Application& app, const std::vector<std::string>& a) {
         bool on = false;
         std::string why = playing(app, a[0], on);
         return !why.empty() ? why : on ? std::string() : in_quotes(a[0]) + " is not playing";
       }});
  add({"expect-silent", 1, 1, "expect-silent PATH", no_check,
       [playing](Application& app, const std::vector<std::string>& a) {
         bool on = false;
         std::string why = playing(app, a[0], on);
         return !why.empty() ? why : on ? in_quotes(a[0]) + " is playing" : std::string();
       }});
  add({"key", 2, 2, "key down|up NAME",
       [](const std::vector<std::string>& a) -> std::string {
         if (a[0] != "down" && a[0] != "up") return "expected down or up, got " + in_quotes(a[0]);
         return key_from_name(a[1]) ? "" : "unknown key " + in_quotes(a[1]);
       },
       [](Application& app, const std::vector<std::string>& a) {
         // The check has made sure the name is known, so the optional holds a key. No frame runs
         // here: put "frames" or "wait" between down and up for the game to run with the key down.
         app.input().set_key(*key_from_name(a[1]), a[0] == "down");
         return std::string();
       }});
  add({"say", 1, 1, "say \"TEXT\"", no_check, [](Application&, const std::vector<std::string>& a) {
         log().write("-- " + a[0]);
         return std::string();
       }});
  add({"show-text", 1, 1, "show-text PATH", no_check,
       [](Application& app, const std::vector<std::string>& a) -> std::string {
         SceneObject* o = app.scenes().find_path(a[0], true);
         if (!o) return "no object " + in_quotes(a[0]);
         auto* t = o->get_component<Text>();
         if (!t) return in_quotes(a[0]) + " has no Text";
         log().write("-- " + a[0] + ": " + t->text);
         return "";
       }});
  // Passes whether or not the key is set, since it only reports; expect-pref is the one that fails
  // on an unset key.
  add({"show-pref", 1, 1, "show-pref KEY", no_check,
       [](Application& app, const std::vector<std::string>& a) -> std::string {
         for (auto& e : app.prefs().entries())
           if (e.key == a[0]) {
             log().write("-- " + a[0] + " = " + e.value);
             return "";
           }
         log().write("-- " + a[0] + " is not set");
         return "";
       }});
  // The frame runs after the request and before run_steps tests quit_requested, which then ends
  // the script.
  add({"quit", 0, 0, "quit", no_check, [](Application& app, const std::vector<std::string>&) {
         app.host().quit();
         app.run_frame();
         return std::string();
       }});
}

// The static makes the core commands register once, on the first lookup. Names are not checked for
// duplicates and the first match wins, so a command registered before that lookup hides a core one
// of the same name. The pointer holds until the table next grows.
const ScriptCommand* find_command(const std::string& name) {
  static const bool registered = (register_core_commands(), true);
  (void)registered;
  for (auto& c : table())
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

// Stops at the first bad line and says where it is. Steps are appended to `steps`, and those from
// the lines before the bad one stay in it, so use the list only when this returns true.
bool parse_script(std::istream& in, const std::string& file, std::vector<ScriptStep>& steps, std::ostream& out) {
  std::string line;
  int number = 0;
  bool started = false;
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> words;
    std::string error;
    if (!split_words(line, words, error)) {
      out << file << ":" << number << ": " << error << "\n";
      return false;
    }
    if (words.empty()) continue;
    const ScriptCommand* c = find_command(words[0]);
    if (!c) {
      out << file << ":" << number << ": unknown command \"" << words[0] << "\"\n";
      return false;
    }
    std::vector<std::string> args(words.begin() + 1, words.end());
    // Must come before the check, which indexes the arguments without looking at their number. The
    // command's own name is not counted: "press A B" has two arguments where one is allowed, and
    // gets the usage line.
    if (static_cast<int>(args.size()) < c->min_args || static_cast<int>(args.size()) > c->max_args) {
      out << file << ":" << number << ": usage: " << c->usage << "\n";
      return false;
    }
    if (std::string why = c->check(args); !why.empty()) {
      out << file << ":" << number << ": " << why << " (usage: " << c->usage << ")\n";
      return false;
    }
    // Until a "start" has been read only set-pref and say are let through, so preferences can be
    // in place before the first scene starts. Even "load" and "quit" need a start above them.
    if (c->name == "start") started = true;
    else if (!started && c->name != "set-pref" && c->name != "say") {
      out << file << ":" << number << ": \"" << c->name << "\" needs a scene: put \"start SCENE\" before it\n";
      return false;
    }
    steps.push_back({number, c, std::move(args), line});
  }
  return true;
}

// The constant result lets a registration initialise a static variable, and so run before main.
// Growing the table may move its entries, which invalidates pointers that find_command gave out
// earlier.
bool register_script_command(ScriptCommand command) {
  table().push_back(std::move(command));
  return true;
}

const std::vector<ScriptCommand>& script_commands() {
  // Called for its side effect: it puts the core commands in the table even if no script has been
  // parsed yet.
  find_command("");
  return table();
}

bool parse_int(const std::string& text, int& out) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would refuse a good number.
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  // The whole text must be a number: 12x stops at the x and is refused. Empty text needs its own
  // test, as `end` then points at the terminator. 2147483648 is caught by the range test where
  // long has 64 bits and by errno where it has 32. `out` is untouched on failure.
  if (text.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool parse_float(const std::string& text, float& out) {
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // strtof also reads "inf" and "nan", and turns 1e50 into infinity; the finite test refuses all
  // three, so callers can compare ranges without thinking of NaN.
  if (text.empty() || *end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string check_seconds(const std::string& text) {
  float f;
  if (parse_float(text, f) && f >= 0 && f <= kMaxScriptSeconds) return "";
  return "expected a number of seconds from 0 to " + std::to_string(static_cast<int>(kMaxScriptSeconds)) + ", got \"" +
         text + "\"";
}

// Reads three numbers with commas between them: "1,2,3" and "1, 2, 3" pass, "1,2" runs out of
// parts and "1,2,3,4" has one too many. On failure `out` may already hold the first numbers.
bool parse_vec3(const std::string& text, float out[3]) {
  std::stringstream ss(text);
  std::string part;
  for (int i = 0; i < 3; ++i)
    if (!std::getline(ss, part, ',') || !parse_float(part, out[i])) return false;
  return !std::getline(ss, part, ',');
}

ScriptTally run_steps(Application& app, const std::vector<ScriptStep>& steps, const std::string& file, std::ostream& out) {
  ScriptTally tally;
  // Log lines are echoed, indented, among the results while the steps run. The listener holds a
  // reference to `out`, so it has to be taken off before this returns.
  log().set_listener([&out](const std::string& line) { out << "  " << line << "\n"; });
  for (auto& step : steps) {
    std::string why;
    bool store_failed = false;
    try {
      why = step.command->run(app, step.args);
    } catch (const StoreError& e) {
      why = e.what();
      store_failed = true;
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (why.empty()) {
      ++tally.passed;
    } else {
      ++tally.failed;
      // The command's name is the first word of its usage. For a usage without a space, such as
      // "quit", find gives npos and substr keeps the whole text.
      out << file << ":" << step.line << ": FAILED: " << step.command->usage.substr(0, step.command->usage.find(' '))
          << ": " << why << "\n";
    }
    // A failed step alone does not stop the script, so one run can show several failures. Steps
    // left over after a break count neither as passed nor as failed.
    if (app.quit_requested() || store_failed) break;  // nothing after a lost write can be trusted
  }
  log().set_listener(nullptr);
  return tally;
}

// Returns 0 when no step failed, 1 when some did and 2 when the run could not begin: unreadable
// script, parse error, no temporary folder or an Application that failed to start. Parsing comes
// first, so a typo is reported without starting the application.
int run_script(const ScriptOptions& options, std::ostream& out) {
  std::ifstream in(options.file);
  if (!in) {
    std::cerr << "fireline script: " << options.file << ": cannot be read\n";
    return 2;
  }
  std::vector<ScriptStep> steps;
  if (!parse_script(in, options.file, steps, out)) return 2;

  std::string data_dir = options.data_dir;
  // Removed however the run ends.
  std::optional<TempFolder> temp;
  if (options.temp_data_dir) {
    temp.emplace("fireline");
    if (!temp->made()) {
      std::cerr << "fireline script: cannot make a temporary data directory\n";
      return 2;
    }
    // The temporary folder takes the place of any data_dir given in the options.
    data_dir = temp->path().string();
  }
  ScriptTally tally;
  {
    // Lives in an inner block so that the application is destroyed, and done with its data
    // directory, before `temp` removes the folder at the end of the function.
    std::unique_ptr<Application> app;
    try {
      AppConfig config = make_app_config(data_dir, options.verbose);
      config.seed = options.seed;
      app = std::make_unique<Application>(std::move(config));
    } catch (const std::exception& e) {
      std::cerr << "fireline script: " << e.what() << "\n";
      return 2;
    }
    // Added before the steps run, so that "start" and "load" can already draw on these folders.
    for (const std::string& folder : options.scene_folders) app->scenes().library().add_folder(folder);
    // Held just to keep what attach returned alive during the steps. Declared after `app`, it is
    // released first, while the application it was given still exists.
    std::shared_ptr<void> attached = options.attach ? options.attach(*app) : nullptr;
    tally = run_steps(*app, steps, options.file, out);
  }
  out << "script: " << tally.passed << " passed, " << tally.failed << " failed\n";
  // A script cut short by "quit" also returns 0 if nothing had failed up to then.
  return tally.failed == 0 ? 0 : 1;
}

}  // namespace fl
