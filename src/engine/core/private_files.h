#pragma once
// The saved game is the player's alone: its folder is 0700 and its files 0600, whatever the umask.
#include <filesystem>
#include <stdexcept>

namespace fl {

// Creates `dir` and any missing parents; the folders it creates are 0700. Throws
// std::filesystem::filesystem_error.
void create_private_folder(const std::filesystem::path& dir);
// Creates `file` empty and 0600 when it is absent; an existing file is left as it is. Throws
// std::filesystem::filesystem_error.
void create_private_file(const std::filesystem::path& file);

// Another copy of the game is running on the same data folder.
struct AlreadyRunning : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An advisory lock on a data folder, held from `hold` until destruction. Two copies on one
// folder would overwrite each other's rewards; reading tools do not take it.
class DataFolderLock {
 public:
  // Throws AlreadyRunning ("already running on DIR"), or filesystem_error when the lock file
  // cannot be made.
  static DataFolderLock hold(const std::filesystem::path& dir);
  DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace fl
