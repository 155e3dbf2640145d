/*
 * Passes each line to stderr, the attached file, the listener and then the in-memory list, whose
 * oldest line drops out past kKeptLines.
 */
#include "engine/core/log.h"

#include <algorithm>

#include "engine/core/private_files.h"

namespace fl {

Log& log() {
  static Log instance;
  return instance;
}

void Log::write(std::string line) {
  if (verbose_) std::fprintf(stderr, "%s\n", line.c_str());
  if (file_) {
    std::fprintf(file_, "%s\n", line.c_str());
    // Flushed per line so the file is current even if the process dies abruptly.
    std::fflush(file_);
  }
  // Must come before the push, which moves the line away.
  if (listener_) listener_(line);
  lines_.push_back(std::move(line));
  if (lines_.size() > kKeptLines) lines_.pop_front();
}

bool Log::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool Log::attach_file(const std::string& path) {
  if (file_) std::fclose(file_);
  try {
    create_private_file(path);
  } catch (const std::filesystem::filesystem_error&) {
    // The old file is already closed, so the pointer is cleared to keep write() and the destructor
    // off it.
    file_ = nullptr;
    return false;
  }
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

}  // namespace fl
