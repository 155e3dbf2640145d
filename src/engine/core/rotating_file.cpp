/*
 * Appends lines to a file and shifts it to numbered names once the next line would pass the limit.
 * append opens the file on demand, and rotate closes it and leaves file_ null, so open must follow
 * before writing. size_ tracks the bytes, so the disk is asked only on opening.
 */
#include "engine/core/rotating_file.h"

#include <string>
#include <system_error>
#include <utility>

#include "engine/core/private_files.h"

namespace fl {

namespace fs = std::filesystem;

namespace {

fs::path numbered(const fs::path& path, int n) { return fs::path(path.string() + "." + std::to_string(n)); }

}  // namespace

RotatingFile::RotatingFile(fs::path path, std::uintmax_t max_bytes, int kept)
    : path_(std::move(path)), max_bytes_(max_bytes), kept_(kept) {}

RotatingFile::~RotatingFile() {
  if (file_) std::fclose(file_);
}

bool RotatingFile::open() {
  if (file_) return true;
  try {
    // Created before fopen, which would otherwise make the file with the umask's permissions.
    create_private_file(path_);
  } catch (const fs::filesystem_error&) {
    return false;
  }
  file_ = std::fopen(path_.c_str(), "a");
  if (!file_) return false;
  std::error_code ec;
  size_ = fs::file_size(path_, ec);
  if (ec) size_ = 0;
  return true;
}

void RotatingFile::rotate() {
  std::fclose(std::exchange(file_, nullptr));
  std::error_code ec;
  fs::remove(numbered(path_, kept_), ec);
  // Highest number first, so no rename lands on a file still to be moved. With kept_ 3: .2 becomes
  // .3, then .1 becomes .2. Missing files only set ec.
  for (int n = kept_ - 1; n >= 1; --n) fs::rename(numbered(path_, n), numbered(path_, n + 1), ec);
  fs::rename(path_, numbered(path_, 1), ec);
}

bool RotatingFile::append(std::string_view line) {
  if (!file_ && !open()) return false;
  // The 1 is the newline: at 90 of 100 bytes a 9-byte line fits, a 10-byte one rotates. An empty
  // file takes a line of whatever length.
  if (size_ > 0 && size_ + line.size() + 1 > max_bytes_) {
    rotate();
    if (!open()) return false;
  }
  const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                       std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
  size_ += line.size() + 1;
  return written;
}

}  // namespace fl
