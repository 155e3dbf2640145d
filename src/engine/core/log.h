#pragma once
// The engine log: every line is kept in memory (tests and the script transcript read it),
// echoed to stderr when verbose, and appended to a file when one is attached.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace fl {

class Log {
 public:
  void write(std::string line);
  template <typename... Args>
  void info(fmt::format_string<Args...> f, Args&&... args) {
    write(fmt::format(f, std::forward<Args>(args)...));
  }
  // Errors carry an "error: " prefix so a transcript shows them apart.
  void error(std::string_view what) { write("error: " + std::string(what)); }

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;
  void clear() { lines_.clear(); }

  void set_verbose(bool v) { verbose_ = v; }
  // Appends to `path`; returns false (and keeps logging in memory) if it cannot be opened.
  bool attach_file(const std::string& path);
  // Called for every line as it is written (the script runner prints them).
  void set_listener(std::function<void(const std::string&)> l) { listener_ = std::move(l); }

  ~Log();

 private:
  std::vector<std::string> lines_;
  bool verbose_ = false;
  std::FILE* file_ = nullptr;
  std::function<void(const std::string&)> listener_;
};

// The log of the running application.
Log& log();

}  // namespace fl
