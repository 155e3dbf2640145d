/*
 * Puts new contents in place by building a complete temporary file in the target's own folder and
 * renaming it over the target. Links are resolved first, so both names share a folder, and the
 * data is flushed before the rename makes it visible. A failure up to and including the rename
 * removes the temporary file and throws.
 */
#include "engine/core/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace fl {

namespace fs = std::filesystem;

namespace {

// The default argument reads errno at the call, so code that cleans up first must save the error
// and pass it.
[[noreturn]] void fail(const char* what, const fs::path& path, int error = errno) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Temporary files are named for the file they replace: ".Mode1.json.saving-Xk3a9Q".
std::string temp_prefix(const fs::path& target) { return "." + target.filename().string() + ".saving-"; }

void clear_leftovers(const fs::path& target) {
  const std::string prefix = temp_prefix(target);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // mkstemp fills in six characters, so a leftover of Mode1.json has a name of 19 + 6 = 25.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && entry.is_regular_file(ec))
      fs::remove(entry.path(), ec);
  }
}

// A new file's mode: what the process's umask leaves of 0666.
mode_t new_file_mode() {
  // The mask can only be read by setting it, so it is put back at once; 022 yields mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void write_all(int fd, std::string_view text, const fs::path& temp) {
  while (!text.empty()) {
    // A write may take only part of the text, so the loop goes on with the rest.
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot write", temp);
    text.remove_prefix(static_cast<size_t>(n));
  }
}

void flush_folder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("cannot open the folder", dir);
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (result != 0) fail("cannot flush the folder", dir, error);
}

}  // namespace

void replace_file(const fs::path& file, std::string_view text) {
  fs::path target = fs::absolute(file);
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target))) {
    target = fs::canonical(target, ec);
    if (ec) fail("is a link to nothing", file, ec.value());
  }
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) fail("is not a plain file", file, EINVAL);
  clear_leftovers(target);

  std::string temp = (target.parent_path() / (temp_prefix(target) + "XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) fail("cannot create a temporary file beside", file);
  try {
    write_all(fd, text, temp);
    // mkstemp creates the file with mode 0600, so the wanted mode has to be set explicitly.
    if (::fchmod(fd, exists ? (old.st_mode & 07777) : new_file_mode()) != 0) fail("cannot set the mode of", temp);
    if (::fsync(fd) != 0) fail("cannot flush", temp);
    // Clearing fd first keeps the catch block from closing it a second time.
    const int closed = ::close(std::exchange(fd, -1));
    if (closed != 0) fail("cannot write", temp);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    fail("cannot replace", file, error);
  }
  flush_folder(target.parent_path());
}

}  // namespace fl
