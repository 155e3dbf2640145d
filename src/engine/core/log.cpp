/*
 * Sends each line down one path: shorten, echo, append to the file, notify the listener, then keep
 * in memory. The memory copy comes last because it moves the string that the earlier steps read.
 * Once the kept lines exceed their limit, the oldest goes.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <fmt/chrono.h>

#include "engine/core/rotating_file.h"

namespace fl {

namespace {

// Cut at a character's start, so the kept part stays valid UTF-8.
void cut(std::string& line) {
  if (line.size() <= Log::kMaxLineBytes) return;
  // With a three-byte character at bytes 998 to 1000, end steps back from 1000 to 998.
  std::size_t end = Log::kMaxLineBytes;
  while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
  const std::size_t dropped = line.size() - end;
  line.resize(end);
  line += fmt::format("... ({} more bytes)", dropped);
}

// "2024-06-01T12:00:00.123Z".
std::string utc_now() {
  using namespace std::chrono;
  const auto now = time_point_cast<milliseconds>(system_clock::now());
  const auto second = floor<seconds>(now);
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", second, (now - second).count());
}

}  // namespace

Log& log() {
  static Log instance;
  return instance;
}

void Log::write(std::string line) {
  cut(line);
  if (verbose_) std::fprintf(stderr, "%s\n", line.c_str());
  if (file_) file_->append(utc_now() + " " + line);
  if (listener_) listener_(line);
  lines_.push_back(std::move(line));
  if (lines_.size() > kKeptLines) lines_.pop_front();
}

bool Log::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool Log::attach_file(const std::string& path) {
  file_ = std::make_unique<RotatingFile>(path, kFileBytes, kKeptFiles);
  if (file_->open()) return true;
  // Dropping the object makes later writes skip the file.
  file_.reset();
  return false;
}

// Defined here because destroying the RotatingFile pointer needs the complete type.
Log::Log() = default;
Log::~Log() = default;

}  // namespace fl
