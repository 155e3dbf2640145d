#pragma once
// How every command of the `fireline` program builds its Application: the data directory, the
// store file in it, the shipped settings.
#include <filesystem>
#include <string>

#include "engine/app/application.h"

namespace fl {

// Uses `data_dir` (or the default data directory when empty), creating it. Throws StoreError or
// SettingsError with a message that names the file.
AppConfig make_app_config(const std::string& data_dir, bool verbose);

std::filesystem::path store_file(const std::filesystem::path& data_dir);

}  // namespace fl
