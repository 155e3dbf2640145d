#pragma once
// The main menu: its panels, the screen title, settings, exit confirmation, privacy notice and
// links, and the way back: the back button (Escape, every screen's BACK) closes the panel on top or
// returns to the screen the player came from, and asks before quitting on the main menu.
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
#include "game/frontend/menu_notice.h"
#include "game/frontend/menu_trail.h"

class main_UI : public fl::Component, public frontend::MenuNotice {
 public:
  fl::Ref<fl::SceneObject> loading_panel;
  fl::Ref<fl::SceneObject> main_menu_panel;
  fl::Ref<fl::SceneObject> mode_selection_pannel;
  fl::Ref<fl::SceneObject> map_selection_pannel;
  fl::Ref<fl::SceneObject> story_selection_pannel;
  fl::Ref<fl::SceneObject> gdpr_panel;
  fl::Ref<fl::SceneObject> level_selection;
  fl::Ref<fl::SceneObject> exit_panel;
  fl::Ref<fl::SceneObject> sound_on;
  fl::Ref<fl::SceneObject> soundOff;
  fl::Ref<fl::SceneObject> mode_pop_up;
  fl::Ref<fl::SceneObject> health_store;
  fl::Ref<fl::SceneObject> coin_store;
  fl::Ref<fl::SceneObject> settingPanel;
  fl::Ref<fl::SceneObject> daily_reward_landscape;
  fl::Ref<fl::Text> mode_text;
  // Set by the result screen's next before it loads the menu: open straight on the level list.
  static bool isFromNext;
  int mode_counter = 0;
  std::vector<fl::Ref<fl::SceneObject>> mode_btn;
  fl::Ref<fl::Text> title_text;
  // Every screen with its title, in the order of the road to a mission, and the panels over them.
  std::vector<MenuScreen> screens;
  std::vector<MenuOverlay> overlays;

  // Scene settings that no operation reads; declared so scenes that set them still load.
  fl::Ref<fl::SceneObject> gun_selection_pannel;
  fl::Ref<fl::SceneObject> mode_back;
  fl::Ref<fl::SceneObject> mode_next;
  int hm = 0;
  int hmode = 0;
  std::vector<fl::Ref<fl::SceneObject>> map_btn;
  std::vector<fl::Ref<fl::SceneObject>> mode_lock;
  std::string str;
  static bool is_splash;
  static bool is_showAd;
  static bool is_music;

  // Navigation
  void play();
  // Back: closes the panel on top, else goes to the screen before; on the main menu, asks to quit.
  void exit();
  void yes();
  void no();
  void goToShop();
  // Settings, stores and pop-ups
  void showSetting();
  void hideSetting();
  void sound_on_func();
  void sound_off_func();
  void showDailyReward();
  void show_health_store();
  void show_coin_store();
  void hide_store();
  void hide_pop_up();
  // Privacy notice and links
  void GDPR_no();
  void privacy_policy();
  void privacy_policy2();
  void rate_us();
  void more_game();
  // Mode, map and story choice
  void mode_select(int mode_val);
  void next_mode();
  void prev_mode();
  void map_select(int map_val);
  void story_select(int story_val);

  // Shows the loading screen's end: the main menu and its music after half a second.
  fl::Routine show_main_menu();

  // Shows or hides the item shop "GunSelection" by switching its drawing; it keeps running.
  static void show_gun_selection(bool shown);

  void show_notice(const std::string& text) override;

  static void describe(fl::TypeBuilder<main_UI>& t);

 protected:
  void on_first_frame() override;
  void on_late_frame() override;

 private:
  // Takes note of the screen shown and names it in the title bar.
  void follow_screen();
  int screen_of(const fl::Ref<fl::SceneObject>& panel) const;
  void show_mode_button(int step);
  void refresh_level_list();

  MenuTrail trail_;
};
