#pragma once
// A folder of the program's own under the system's temporary folder, for a run that must not
// touch the player's saves (a script's fresh data folder, the editor's play-test): made by
// mkdtemp (a name no one can guess or make first, 0700) and removed with all it holds when this goes.
#include <filesystem>
#include <string>

namespace fl {

class TempFolder {
 public:
  // "fireline-XXXXXX" for the prefix "fireline"; made() is false when none could be made.
  explicit TempFolder(const std::string& prefix);
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  bool made() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace fl
