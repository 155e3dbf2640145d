/*
 * Connects the game with the desktop around it: settings, shipped pictures, links opened in a
 * browser, and the folders for saves and game data. Settings are layered, with built-in defaults
 * first, the file's values over them and the environment's key on top. Opening a link starts a
 * separate program and returns at once; its outcome is only learned when take_failed_links is
 * called, so that has to happen from time to time.
 */
#include "engine/host/host.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <utility>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the opener
// inherits the game's environment.
extern char** environ;

namespace fl {

namespace {
// The analytics key may come from the environment, which wins over the settings file.
void take_key_from_environment(HostSettings& s) {
  // A variable that is set but empty counts as absent, so it does not wipe the key from the file.
  if (const char* key = std::getenv("FIRELINE_ANALYTICS_API_KEY"); key && *key) s.analytics_api_key = key;
}
}  // namespace

HostSettings HostSettings::defaults() {
  HostSettings s;
  s.package_id = "net.fireline.game";
  s.store_details_link = "market://details?id=";
  s.store_web_details_link = "https://store.example.invalid/details?id=";
  s.privacy_policy_link = "https://fireline.example.invalid/privacy";
  s.more_games_link = "https://store.example.invalid/developer?id=Fireline";
  take_key_from_environment(s);
  return s;
}

// Strict on purpose of the format: an unknown key or a value that is not text throws
// SettingsError. Settings the file leaves out keep their defaults.
HostSettings HostSettings::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw SettingsError(file.string() + ": cannot be read");
  nlohmann::json j;
  try {
    in >> j;
  } catch (const nlohmann::json::parse_error& e) {
    throw SettingsError(file.string() + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw SettingsError(file.string() + ": expected an object of settings");
  HostSettings s = defaults();
  // Ties a key in the file to the member it fills, so another text setting needs only one more
  // row.
  struct Entry {
    const char* key;
    std::string HostSettings::*field;
  };
  const Entry entries[] = {{"package_id", &HostSettings::package_id},
                           {"store_details_link", &HostSettings::store_details_link},
                           {"store_web_details_link", &HostSettings::store_web_details_link},
                           {"privacy_policy_link", &HostSettings::privacy_policy_link},
                           {"more_games_link", &HostSettings::more_games_link},
                           {"ad_unit_id", &HostSettings::ad_unit_id},
                           {"analytics_api_key", &HostSettings::analytics_api_key}};
  for (auto& [key, value] : j.items()) {
    const Entry* e = nullptr;
    for (auto& candidate : entries)
      if (key == candidate.key) e = &candidate;
    if (!e) throw SettingsError(file.string() + ": unknown setting \"" + key + "\"");
    if (!value.is_string()) throw SettingsError(file.string() + ": setting \"" + key + "\": expected a text");
    s.*(e->field) = value.get<std::string>();
  }
  // Needed again although defaults() did it: the loop may just have overwritten the key with the
  // file's.
  take_key_from_environment(s);
  return s;
}

Host::Host(HostSettings settings, std::filesystem::path data_dir, std::filesystem::path assets_dir)
    : settings_(std::move(settings)), data_dir_(std::move(data_dir)), assets_dir_(std::move(assets_dir)) {}

bool Host::has_picture(std::string_view name) const {
  // Both answers are remembered, so the disk is asked once per name and a picture added later goes
  // unnoticed.
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  std::string key(name);
  bool shipped = std::filesystem::exists(assets_dir_ / (key + ".png"));
  pictures_.emplace(std::move(key), shipped);
  return shipped;
}

void Host::open_link(const std::string& address) {
  log().info("open link: {}", address);
  // Recorded before the launch switch is looked at, and in its original form, so requests are
  // listed even when no program is started.
  opened_.push_back(address);
  if (!launch_links_) return;
  std::string program = "xdg-open", target = desktop_address(address);
  // The spawn call wants writable strings, hence the local copies. No shell is involved, so the
  // address arrives as a single argument with its special characters intact.
  char* argv[] = {program.data(), target.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    log().error("could not run xdg-open for a link");
    failed_.push_back(target);
    return;
  }
  // Not waited for here: the game goes on while the browser starts.
  openers_[pid] = target;
}

std::string Host::desktop_address(const std::string& address) const {
  const std::string& store = settings_.store_details_link;
  // An empty prefix would match every address and put the web prefix before it. Otherwise the
  // store prefix is swapped: with "net.fireline.game" behind it, the result is the web prefix
  // followed by "net.fireline.game".
  if (store.empty() || address.rfind(store, 0) != 0) return address;
  return settings_.store_web_details_link + address.substr(store.size());
}

std::vector<std::string> Host::take_failed_links() {
  for (auto it = openers_.begin(); it != openers_.end();) {
    int status = 0;
    // WNOHANG makes this a poll, where 0 means the opener is still running and is asked again next
    // time. Collecting the finished ones also keeps them from lingering as zombies.
    if (waitpid(it->first, &status, WNOHANG) == 0) {
      ++it;
      continue;
    }
    // An opener killed by a signal counts as failed, just like one with a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      log().error("could not open link: " + it->second);
      failed_.push_back(it->second);
    }
    it = openers_.erase(it);
  }
  // Leaves the list empty, so each failure is handed out once.
  return std::exchange(failed_, {});
}

std::filesystem::path default_data_dir() {
  // Taken as it stands, without a "fireline" folder added, unlike the XDG choice below. With only
  // HOME set to /home/player the result is /home/player/.local/share/fireline.
  if (const char* d = std::getenv("FIRELINE_DATA_DIR"); d && *d) return d;
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::filesystem::path(x) / "fireline";
  const char* home = std::getenv("HOME");
  // Without either, the save would land in whatever folder the game was started from.
  if (!home || !*home)
    throw DataDirError("neither HOME nor XDG_DATA_HOME is set, so there is no folder for the saved game: "
                       "set one of them, or give --data-dir DIR");
  return std::filesystem::path(home) / ".local/share/fireline";
}

std::filesystem::path game_root() {
  if (const char* h = std::getenv("FIRELINE_HOME"); h && *h) return h;
  // An installed program finds its data at a fixed place beside its own folder, wherever the
  // prefix is; a program in the build tree has none there and reads the sources.
  std::error_code error;
  // The link names the running executable itself, so the result does not depend on the current
  // folder.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path installed = (program.parent_path() / FIRELINE_INSTALLED_DATA_DIR).lexically_normal();
    // The "scenes" folder is the proof of an installation. The error code turns an unreadable
    // place into a plain no, and the search falls through to the sources.
    if (std::filesystem::is_directory(installed / "scenes", error)) return installed;
  }
  return FIRELINE_SOURCE_DIR;
}

}  // namespace fl
