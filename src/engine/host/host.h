#pragma once
// Host services: the game's settings file, links opened outside the game, quitting.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fl {

struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Values of assets/settings.json. Secrets may come from the environment instead of the file.
struct HostSettings {
  std::string package_id;
  std::string store_details_link;      // followed by the package identifier
  std::string store_web_details_link;  // followed by the package identifier
  std::string privacy_policy_link;
  std::string more_games_link;
  std::string ad_unit_id;
  std::string analytics_api_key;  // FIRELINE_ANALYTICS_API_KEY overrides; never logged

  static HostSettings defaults();
  // Throws SettingsError naming the file and the field.
  static HostSettings load(const std::filesystem::path& file);
};

class Host {
 public:
  Host(HostSettings settings, std::filesystem::path data_dir, std::filesystem::path assets_dir);

  const HostSettings& settings() const { return settings_; }
  const std::string& package_id() const { return settings_.package_id; }
  // Logs "open link: <address>" and, when launching is on, runs xdg-open with the address as
  // its one argument (no shell). A store link (store_details_link first) opens as the store's
  // web address, which a desktop can follow.
  void open_link(const std::string& address);
  // The address a desktop opens for `address`.
  std::string desktop_address(const std::string& address) const;
  // The links whose opener could not be run or failed since the last call, each logged once.
  std::vector<std::string> take_failed_links();
  const std::vector<std::string>& opened_links() const { return opened_; }
  void set_launch_links(bool launch) { launch_links_ = launch; }

  // Asks the front end for its settings screen (a game's Settings button); the front end takes
  // the request once. Headless, nothing shows.
  void open_settings() { settings_requested_ = true; }
  // Whether a front end with a settings screen of its own is running (the windowed game).
  bool has_settings_screen() const { return settings_screen_; }
  void set_settings_screen(bool has) { settings_screen_ = has; }
  bool take_settings_request() { return std::exchange(settings_requested_, false); }

  // Ends the run after the current frame; components get on_quit first.
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  const std::filesystem::path& data_dir() const { return data_dir_; }
  const std::filesystem::path& assets_dir() const { return assets_dir_; }
  // The game's own picture, for the windows' icons.
  std::filesystem::path icon_picture() const { return assets_dir_ / "pictures" / "icon.png"; }
  // Whether the picture resource `name` (assets/<name>.png) is shipped; each name is looked up on
  // disk once, so asking every frame costs nothing.
  bool has_picture(std::string_view name) const;

 private:
  HostSettings settings_;
  std::filesystem::path data_dir_, assets_dir_;
  mutable std::map<std::string, bool, std::less<>> pictures_;  // by name: shipped or not
  std::vector<std::string> opened_;
  std::map<pid_t, std::string> openers_;  // running, by process id
  std::vector<std::string> failed_;
  bool launch_links_ = false;
  bool quit_requested_ = false;
  bool settings_requested_ = false;
  bool settings_screen_ = false;
};

struct DataDirError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The player's own levels, beside the saved game: the game plays them by name and the editor
// makes and edits them there.
inline std::filesystem::path levels_folder(const std::filesystem::path& data_dir) { return data_dir / "levels"; }
// The player's own models, found by name after the game's.
inline std::filesystem::path models_folder(const std::filesystem::path& data_dir) { return data_dir / "models"; }

// $FIRELINE_DATA_DIR, else $XDG_DATA_HOME/fireline (an absolute one), else ~/.local/share/fireline.
// Throws DataDirError when neither HOME nor an absolute XDG_DATA_HOME is set.
std::filesystem::path default_data_dir();
// The folder holding scenes/ and assets/: $FIRELINE_HOME, else the installed data folder beside
// the program (../share/fireline from its bin folder), else the source tree it was built from.
std::filesystem::path game_root();

}  // namespace fl
