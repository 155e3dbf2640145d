/*
 * Checks, on a real temporary folder, the permissions of newly made folders and files and the lock
 * that keeps a data folder to one holder. Each test gets its own folder, removed afterwards. The
 * lock is tried both within one process and from a forked child.
 */
#include "engine/core/private_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fl {
namespace {

namespace fs = std::filesystem;

class PrivateFilesTest : public ::testing::Test {
 protected:
  PrivateFilesTest() {
    // mkdtemp writes the chosen name over the X's in this string, so root_ is set after the call.
    std::string pattern = (fs::temp_directory_path() / "fireline-private-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    root_ = pattern;
    // The umask belongs to the whole process, so the old one is kept for the destructor to put
    // back.
    old_mask_ = ::umask(022);  // the usual umask, which would make files world-readable
  }
  ~PrivateFilesTest() override {
    ::umask(old_mask_);
    // With an error code remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  static unsigned mode_of(const fs::path& p) {
    struct stat st{};
    // A missing path gives 0, which matches none of the modes expected below.
    if (::stat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
  }
  fs::path root_;
  mode_t old_mask_;
};

TEST_F(PrivateFilesTest, FoldersAndFilesAreTheUsersAloneWhateverTheUmask) {
  const fs::path dir = root_ / "share" / "fireline";
  create_private_folder(dir);
  EXPECT_EQ(mode_of(root_ / "share"), 0700u);
  EXPECT_EQ(mode_of(dir), 0700u);

  create_private_file(dir / "fireline.log");
  EXPECT_EQ(mode_of(dir / "fireline.log"), 0600u);
  EXPECT_EQ(fs::file_size(dir / "fireline.log"), 0u);
}

TEST_F(PrivateFilesTest, AnExistingFileIsLeftAsItIs) {
  const fs::path file = root_ / "analytics.jsonl";
  { std::ofstream(file) << "kept\n"; }
  fs::permissions(file, fs::perms(0644));
  create_private_file(file);
  EXPECT_EQ(fs::file_size(file), 5u);
  EXPECT_EQ(mode_of(file), 0644u);
}

TEST_F(PrivateFilesTest, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstEnds) {
  // Held in an optional so that reset() can end the lock midway through the test.
  std::optional<DataFolderLock> first = DataFolderLock::hold(root_);
  try {
    DataFolderLock::hold(root_);
    FAIL() << "a second lock on the same folder was granted";
  } catch (const AlreadyRunning& e) {
    EXPECT_EQ(std::string(e.what()), "already running on " + root_.string());
  }
  // Another folder is another game.
  fs::create_directory(root_ / "other");
  // The lock returned here is a temporary and ends with the statement.
  EXPECT_NO_THROW(DataFolderLock::hold(root_ / "other"));

  first.reset();
  EXPECT_NO_THROW(DataFolderLock::hold(root_));
}

TEST_F(PrivateFilesTest, TheLockHoldsAgainstAnotherProcess) {
  DataFolderLock held = DataFolderLock::hold(root_);
  const pid_t child = fork();
  if (child == 0) {
    try {
      DataFolderLock::hold(root_);
    } catch (const AlreadyRunning&) {
      // _exit skips destructors and exit handlers, so the child does not remove the parent's
      // folder or report test results. Status 0 means the lock was refused.
      _exit(0);
    }
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got the lock";
}

}  // namespace
}  // namespace fl
