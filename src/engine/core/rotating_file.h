#pragma once
// A file that lines are appended to, kept small however long the game is played: once it would
// pass its size, it becomes NAME.1 (NAME.1 becomes NAME.2, and so on, the oldest dropped) and a
// new NAME starts. The files are the player's alone (0600).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace fl {

class RotatingFile {
 public:
  // `kept` (1 or more) older files stay beside the current one.
  RotatingFile(std::filesystem::path path, std::uintmax_t max_bytes, int kept);
  RotatingFile(const RotatingFile&) = delete;
  RotatingFile& operator=(const RotatingFile&) = delete;
  ~RotatingFile();

  // Opens (creating) the file; false when it cannot be. append() opens it when needed.
  bool open();
  // Appends `line` and a newline, flushed; false when the file cannot be written.
  bool append(std::string_view line);
  const std::filesystem::path& path() const { return path_; }

 private:
  void rotate();

  std::filesystem::path path_;
  std::uintmax_t max_bytes_;
  int kept_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
};

}  // namespace fl
