#include "engine/core/log.h"

#include <algorithm>

namespace fl {

Log& log() {
  static Log instance;
  return instance;
}

void Log::write(std::string line) {
  if (verbose_) std::fprintf(stderr, "%s\n", line.c_str());
  if (file_) {
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
  }
  if (listener_) listener_(line);
  lines_.push_back(std::move(line));
}

bool Log::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool Log::attach_file(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

}  // namespace fl
