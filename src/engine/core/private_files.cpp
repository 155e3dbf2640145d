/*
 * Creates owner-only folders and files through POSIX calls, and holds an flock on a lock file to
 * keep a second copy off the same data folder. Failures become filesystem_error carrying errno,
 * except a lock held elsewhere, which becomes AlreadyRunning.
 */
#include "engine/core/private_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace fl {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path) {
  throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

}  // namespace

void create_private_folder(const fs::path& dir) {
  if (dir.empty() || fs::is_directory(dir)) return;
  // Parents are made first; the root is its own parent, so the comparison ends the recursion
  // there.
  if (dir.has_parent_path() && dir.parent_path() != dir) create_private_folder(dir.parent_path());
  // EEXIST is accepted because another process may create the folder after the check above.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) fail("cannot create folder", dir);
}

void create_private_file(const fs::path& file) {
  // O_EXCL makes creation and the existence test one step, so an existing file is neither opened
  // nor altered.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (errno != EEXIST) fail("cannot create file", file);
}

DataFolderLock DataFolderLock::hold(const fs::path& dir) {
  const fs::path file = dir / "fireline.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) fail("cannot create the lock file", file);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close() may overwrite errno, which both the test and fail() depend on.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) throw AlreadyRunning("already running on " + dir.string());
    errno = error;
    fail("cannot lock", file);
  }
  return DataFolderLock(fd);
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  // The lock held before passes to `other` and is released when that object is destroyed.
  std::swap(fd_, other.fd_);
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace fl
