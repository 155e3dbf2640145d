/*
 * Fills an AppConfig in a fixed order: folder, lock, store, then settings, which keep their
 * defaults when settings.json is absent.
 */
#include "app/app_setup.h"

namespace fl {

std::filesystem::path store_file(const std::filesystem::path& data_dir) { return data_dir / "prefs.sqlite3"; }

AppConfig make_app_config(const std::string& data_dir, bool verbose) {
  AppConfig config;
  config.data_dir = data_dir.empty() ? default_data_dir() : std::filesystem::path(data_dir);
  create_private_folder(config.data_dir);
  // Taken before the store opens and kept in the returned config, so it outlives this function.
  config.data_folder_lock = DataFolderLock::hold(config.data_dir);
  config.store = PreferenceStore::open(store_file(config.data_dir));
  std::filesystem::path settings = config.root / "assets" / "settings.json";
  if (std::filesystem::exists(settings)) config.settings = HostSettings::load(settings);
  config.verbose = verbose;
  return config;
}

}  // namespace fl
