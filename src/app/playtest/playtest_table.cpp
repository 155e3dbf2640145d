/*
 * Expands a plan into single runs, plays each in a forked child process and prints their lines,
 * followed by a table of wins and causes. The parent starts children up to the job limit, waits
 * for one to end, reads its line from a pipe and stores it under the run's index, which keeps the
 * printed order independent of which child ends first. The table is built from the text of those
 * lines, so the " | " separators and field positions written by result_line and play_line are a
 * contract with field and last_field. Failures are turned into lines of the same shape, with
 * "error" as the outcome.
 */
#include "app/playtest/playtest_table.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <thread>

#include "app/playtest/playtest_run.h"
#include "engine/data/scene_library.h"
#include "engine/host/host.h"
#include "game/mission/level_handling.h"

namespace fl::playtest {

namespace {

// Accepts digits only, nine at most, so 999999999 is the largest value: stoull cannot overflow and
// the result fits an int.
bool read_count(const std::string& text, uint64_t& out) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoull(text);
  return true;
}

// How many levels the mode's mission scene lays out; 0 when it cannot be read.
int levels_of_mode(int mode) {
  try {
    SceneLibrary library(game_root() / "scenes");
    for (auto& root : library.build("Mode" + std::to_string(mode)))
      if (auto* setup = root->get_component<n_level_handeling::level_handeling>())
        return static_cast<int>(setup->mode_level.size());
  } catch (const std::exception& e) {
    std::cerr << "fireline playtest: Mode" << mode << ": " << e.what() << "\n";
  }
  // With a count of 0, a plan for all levels gets no runs from this mode, and a plan naming a
  // level is refused.
  return 0;
}

// The runs of the plan, in the order they are printed; empty (and why on stderr) when it asks for
// a level a mode does not have.
std::vector<RunSetup> runs_of(const PlaytestPlan& plan) {
  std::vector<RunSetup> runs;
  for (int mode : plan.modes) {
    int count = levels_of_mode(mode);
    // A copy for each mode, so that levels filled in for one mode do not carry over to the next.
    std::vector<int> levels = plan.levels;
    if (levels.empty())
      for (int l = 1; l <= count; ++l) levels.push_back(l);
    for (int level : levels)
      if (level > count) {
        std::cerr << "fireline playtest: --level " << level << ": mode " << mode << " has levels 1.." << count << "\n";
        // One level out of range drops the whole plan, including runs already gathered for earlier
        // modes.
        return {};
      }
    for (int level : levels)
      for (int difficulty : plan.difficulties)
        for (const Skill& skill : plan.skills)
          for (uint64_t seed = plan.first_seed; seed <= plan.last_seed; ++seed)
            runs.push_back({mode, level, difficulty, skill, seed});
  }
  return runs;
}

// The line of one run, played in this (child) process.
std::string play_line(const RunSetup& setup, const ConfigMaker& make_config) {
  try {
    return result_line(setup, play_run(setup, make_config));
  } catch (const std::exception& e) {
    // Same layout as a result line, with "error" in field 1, where the table and the exit code
    // look for it.
    return setup_label(setup) + " | error | " + e.what();
  }
}

// A running child as the parent tracks it. The pipe is the read end, which drain closes; the
// folder is removed once the child has been waited for.
struct Child {
  pid_t pid;
  size_t run;
  int pipe;                        // what it writes: its line
  std::filesystem::path temp_dir;  // its temporary files, its fresh save among them
};

// Starts the run in a process of its own, which writes its line into a pipe and ends. Its
// temporary files go into a folder of their own, which this process removes however it ends.
std::optional<Child> start(const RunSetup& setup, const ConfigMaker& make_config, size_t index) {
  std::string temp = (std::filesystem::temp_directory_path() / "fireline-playtest-run-XXXXXX").string();
  if (!mkdtemp(temp.data())) return std::nullopt;
  int fds[2];
  if (pipe(fds) != 0) {
    std::filesystem::remove_all(temp);
    return std::nullopt;
  }
  // Text still buffered at the fork would be copied into the child and could come out twice.
  std::cout.flush();
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    std::filesystem::remove_all(temp);
    return std::nullopt;
  }
  if (pid == 0) {
    close(fds[0]);
    // temp_directory_path reads TMPDIR, so the child's fresh save lands inside this folder and
    // goes with it even if the child dies before its destructors run.
    setenv("TMPDIR", temp.c_str(), 1);
    std::string line = play_line(setup, make_config) + "\n";
    // write may take only part of the line, so the rest is sent from where it stopped.
    for (size_t sent = 0; sent < line.size();) {
      ssize_t n = write(fds[1], line.data() + sent, line.size() - sent);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    _exit(0);  // the parent's buffers and handlers are not this process's to flush
  }
  // While the parent holds the write end, drain would never see the end of the pipe. Closing it
  // here also keeps later children from inheriting it.
  close(fds[1]);
  return Child{pid, index, fds[0], temp};
}

// Reads until the writer's end is closed, then closes the descriptor and strips trailing newlines.
// A read error ends it early with what has arrived so far.
std::string drain(int fd) {
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Every run's line, in the plan's order, printed as soon as it and those before it are in.
std::vector<std::string> play_all(const std::vector<RunSetup>& runs, const ConfigMaker& make_config, int jobs,
                                  std::ostream& out) {
  // An empty slot is a run whose line is not in yet; printing stops at the first one.
  std::vector<std::optional<std::string>> lines(runs.size());
  std::map<pid_t, Child> running;
  size_t next_start = 0, next_print = 0;
  while (next_print < runs.size()) {
    while (static_cast<int>(running.size()) < jobs && next_start < runs.size()) {
      auto child = start(runs[next_start], make_config, next_start);
      if (!child) {
        // A run that could not be started is settled at once and takes up no job slot.
        lines[next_start] = setup_label(runs[next_start]) + " | error | cannot start a process for it";
      } else {
        running.emplace(child->pid, *child);
      }
      ++next_start;
    }
    // Nothing is running when every start in this round failed; the lines are then already set and
    // only need printing.
    if (!running.empty()) {
      int status = 0;
      // Waits for whichever child ends first. Its pipe is read only afterwards, so the line has to
      // fit in the pipe's buffer.
      pid_t pid = waitpid(-1, &status, 0);
      if (pid < 0 && errno == EINTR) continue;
      auto it = running.find(pid);
      if (it == running.end()) continue;
      std::string text = drain(it->second.pipe);
      std::error_code ignored;
      std::filesystem::remove_all(it->second.temp_dir, ignored);
      // Taken before the erase, which invalidates the iterator.
      size_t run = it->second.run;
      running.erase(it);
      // A signal overrides whatever text arrived, since the line may be cut short.
      if (WIFSIGNALED(status))
        text = setup_label(runs[run]) + fmt::format(" | error | the run's process died of signal {}", WTERMSIG(status));
      else if (text.empty())
        text = setup_label(runs[run]) + " | error | the run's process gave no result";
      lines[run] = text;
    }
    while (next_print < runs.size() && lines[next_print]) out << *lines[next_print++] << "\n" << std::flush;
  }
  std::vector<std::string> all;
  // Each slot is filled by now, because the loop ends only after the last line is printed.
  for (auto& l : lines) all.push_back(*l);
  return all;
}

// The outcome field of a line ("won", "lost", "timed out", "error") and its last field (the cause).
std::string field(const std::string& line, int index) {
  // Skips one separator per index: field 0 is the setup label and field 1 the outcome, whose
  // padding is trimmed so that "won      " compares equal to "won". A line with too few fields
  // gives "".
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = line.find(" | ", start);
    if (start == std::string::npos) return "";
    start += 3;
  }
  size_t end = line.find(" | ", start);
  std::string f = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  while (!f.empty() && f.back() == ' ') f.pop_back();
  return f;
}

std::string last_field(const std::string& line) {
  size_t at = line.rfind(" | ");
  return at == std::string::npos ? "" : line.substr(at + 3);
}

void print_table(const PlaytestPlan& plan, const std::vector<RunSetup>& runs, const std::vector<std::string>& lines,
                 std::ostream& out) {
  struct Column {
    int difficulty;
    // Points into the plan's skills, which must outlive the columns.
    const Skill* skill;
  };
  std::vector<Column> columns;
  for (int d : plan.difficulties)
    for (const Skill& s : plan.skills) columns.push_back({d, &s});
  // Both ends count: seeds 1 to 10 make 10, the denominator in each cell.
  uint64_t seeds = plan.last_seed - plan.first_seed + 1;
  out << "\n| mode | level |";
  for (const Column& c : columns) out << " " << difficulty_name(c.difficulty) << " " << c.skill->name << " |";
  out << "\n| --- | --- |";
  for (size_t i = 0; i < columns.size(); ++i) out << " --- |";
  out << "\n";
  // Wins per row and column, and the causes of what was not won.
  std::map<std::pair<int, int>, std::map<size_t, int>> wins;
  std::map<std::string, std::map<std::string, int>> causes;
  for (size_t i = 0; i < runs.size(); ++i) {
    const RunSetup& r = runs[i];
    size_t column = 0;
    while (column < columns.size() &&
           (columns[column].difficulty != r.difficulty || columns[column].skill->name != r.skill.name))
      ++column;
    // Taking the reference creates the entry at 0, so a level without a single win still gets its
    // row.
    int& w = wins[{r.mode, r.level}][column];
    std::string outcome = field(lines[i], 1);
    if (outcome == "won")
      ++w;
    else
      ++causes[fmt::format("M{} L{:02} {} {}", r.mode, r.level, difficulty_name(r.difficulty), r.skill.name)]
              [outcome + ": " + last_field(lines[i])];
  }
  // Rows come out by mode, then level, as the map sorts them, whatever the plan's order.
  for (auto& [row, by_column] : wins) {
    out << "| " << row.first << " | " << row.second << " |";
    for (size_t c = 0; c < columns.size(); ++c) out << " " << by_column[c] << "/" << seeds << " |";
    out << "\n";
  }
  if (causes.empty()) return;
  out << "\nWhat the runs that were not won ended in:\n";
  for (auto& [row, counts] : causes) {
    out << "- " << row << ":";
    const char* comma = " ";
    for (auto& [cause, n] : counts) {
      out << comma << n << " × " << cause;
      comma = ", ";
    }
    out << "\n";
  }
}

}  // namespace

// Checks the texts one after another and returns at the first that does not read. The plan is
// filled in along the way, so after an error it may be partly changed and should not be used.
std::string read_plan(const std::string& mode, const std::string& level, const std::string& difficulty,
                      const std::string& skill, const std::string& seeds, int jobs, PlaytestPlan& plan) {
  uint64_t n = 0;
  if (mode == "all")
    plan.modes = {1, 2};
  else if (mode == "1" || mode == "2")
    plan.modes = {mode[0] - '0'};
  else
    return "--mode " + mode + ": expected 1, 2 or all";
  plan.levels.clear();
  if (level != "all") {
    // Only the range 1 to 99 is checked here; whether a mode has that level is known once runs_of
    // reads its scene.
    if (!read_count(level, n) || n < 1 || n > 99) return "--level " + level + ": expected a level number (1..) or all";
    plan.levels = {static_cast<int>(n)};
  }
  plan.difficulties.clear();
  for (int d = 0; d < 3; ++d)
    if (difficulty == "all" || difficulty == difficulty_name(d)) plan.difficulties.push_back(d);
  if (plan.difficulties.empty()) return "--difficulty " + difficulty + ": expected easy, normal, hard or all";
  plan.skills.clear();
  for (const Skill& s : skills())
    if (skill == "all" || skill == s.name) plan.skills.push_back(s);
  if (plan.skills.empty()) return "--skill " + skill + ": expected novice, regular or all";
  // "3-7" gives 3 and 7, and "5" gives 5 for both. The comma expression makes the assignment count
  // as success even for seed 0. A missing half, as in "3-", fails in read_count.
  size_t dash = seeds.find('-');
  uint64_t first = 0, last = 0;
  bool read = dash == std::string::npos ? read_count(seeds, first) && (last = first, true)
                                        : read_count(seeds.substr(0, dash), first) && read_count(seeds.substr(dash + 1), last);
  if (!read || last < first) return "--seeds " + seeds + ": expected A-B (1-10) or one seed, A at most B";
  plan.first_seed = first;
  plan.last_seed = last;
  if (jobs < 0) return "--jobs " + std::to_string(jobs) + ": expected a number of processes (0: one per core)";
  plan.jobs = jobs;
  return "";
}

int run_playtest(const PlaytestPlan& plan, const ConfigMaker& make_config, std::ostream& out) {
  std::vector<RunSetup> runs = runs_of(plan);
  if (runs.empty()) return 2;
  // hardware_concurrency may return 0 when the count is unknown; at least one process is needed to
  // get anywhere.
  int jobs = plan.jobs > 0 ? plan.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  auto began = std::chrono::steady_clock::now();
  std::vector<std::string> lines = play_all(runs, make_config, jobs, out);
  print_table(plan, runs, lines, out);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Goes to stderr because the time taken varies, while the report in `out` does not depend on it.
  std::cerr << fmt::format("fireline playtest: {} runs in {:.0f} s with {} processes\n", runs.size(), seconds, jobs);
  // Lost and timed-out runs still count as played; only an error line changes the exit code.
  for (const std::string& line : lines)
    if (field(line, 1) == "error") return 1;
  return 0;
}

}  // namespace fl::playtest
