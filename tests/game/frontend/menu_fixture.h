#pragma once
// The shipped menu scene, started and stepped past its first frame.
#include <string>

#include "engine/audio/audio.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/widgets.h"
#include "game/frontend/main_ui.h"
#include "support/app_test.h"

namespace frontend_test {

inline constexpr const char* kLoading = "Overlay/Loading";
inline constexpr const char* kMainMenu = "Canvas/MainMenu";
inline constexpr const char* kModes = "Canvas/ModeSelection";
inline constexpr const char* kLevels = "Canvas/LevelSelection";
inline constexpr const char* kMaps = "Canvas/MapSelection";
inline constexpr const char* kExitPanel = "Overlay/ExitPanel";
inline constexpr const char* kTitle = "Overlay/TopBar/title_text";
inline constexpr const char* kModeText = "Overlay/ModePopUp/box/mode_text";

class MenuTest : public fl::testing::AppTest {
 protected:
  // Starts the menu; the first frame runs every component's start.
  void start_menu() {
    start("main_menu");
    run_frames(1);
  }
  // Starts the menu and lets its loading screen pass.
  void open_menu() {
    start_menu();
    run_for(0.6);
  }
  main_UI& menu() { return get<main_UI>("Menu"); }
  bool shop_drawn() { return get<fl::Canvas>("GunSelection").enabled(); }
  bool menu_music_playing() { return get<fl::AudioSource>("SoundManager/menu_music").is_playing(); }
  bool interactable(const std::string& path) { return get<fl::Button>(path).interactable; }
  const std::string& scene_name() { return app->scenes().active_scene_name(); }
};

}  // namespace frontend_test
