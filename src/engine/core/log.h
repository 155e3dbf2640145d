#pragma once
// The engine log: the latest lines are kept in memory (tests and the script transcript read
// them), echoed to stderr when verbose, and appended to a file when one is attached, each line
// there with its time (UTC); the file is bounded (see RotatingFile). A very long line is cut.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace fl {

class RotatingFile;

class Log {
 public:
  Log();
  void write(std::string line);
  template <typename... Args>
  void info(fmt::format_string<Args...> f, Args&&... args) {
    write(fmt::format(f, std::forward<Args>(args)...));
  }
  // Errors carry an "error: " prefix so a transcript shows them apart.
  void error(std::string_view what) { write("error: " + std::string(what)); }

  // A long run keeps only this many lines in memory; the file keeps more.
  static constexpr std::size_t kKeptLines = 2000;
  // Longer lines (a pasted key binding, a damaged save's text) keep their start.
  static constexpr std::size_t kMaxLineBytes = 1000;
  // fireline.log, and the three before it.
  static constexpr std::uintmax_t kFileBytes = 512 * 1024;
  static constexpr int kKeptFiles = 3;
  const std::deque<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;
  void clear() { lines_.clear(); }

  void set_verbose(bool v) { verbose_ = v; }
  // Appends to `path`; returns false (and keeps logging in memory) if it cannot be opened.
  bool attach_file(const std::string& path);
  // Called for every line as it is written (the script runner prints them).
  void set_listener(std::function<void(const std::string&)> l) { listener_ = std::move(l); }

  ~Log();

 private:
  std::deque<std::string> lines_;
  bool verbose_ = false;
  std::unique_ptr<RotatingFile> file_;
  std::function<void(const std::string&)> listener_;
};

// The log of the running application.
Log& log();

}  // namespace fl
