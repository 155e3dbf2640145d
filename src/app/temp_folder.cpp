/*
 * Ties a temporary folder's life to an object; mkdtemp writes the final name into `pattern`, and
 * `path_` stays empty unless that worked.
 */
#include "app/temp_folder.h"

#include <cstdlib>
#include <system_error>

namespace fl {

TempFolder::TempFolder(const std::string& prefix) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
  if (!ec && mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (made()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace fl
