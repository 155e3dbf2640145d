#pragma once
// Mission setup: switches on the map and the chosen level's layout, gates the level's content
// until the instructions are confirmed, and owns the mission-wide counters that every mission
// component and the result scene share (game/state/mission_counters.h).
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
#include "game/state/mission_counters.h"

namespace n_level_handeling {

class level_handeling : public fl::Component, public MissionCounters {
 public:
  fl::Ref<fl::SceneObject> maps;
  std::vector<fl::Ref<fl::SceneObject>> mode_level;
  std::vector<fl::Ref<fl::SceneObject>> mode_data;
  fl::Ref<fl::SceneObject> joystick;
  fl::Ref<fl::SceneObject> jump_btn;
  fl::Ref<fl::SceneObject> gun_change;
  fl::Ref<fl::SceneObject> run_btn;
  int i_level = 0;
  int i_map = 0;
  int i_mode = 0;
  int i_story = 0;

  bool is_chk = false, is_chk2 = false, is_chk3 = false;
  float i_time = 0;
  std::string str = "Vantor";
  std::string str2;
  int str_l = 0;
  fl::Ref<fl::SceneObject> ok_btn;
  bool level_enable = false;
  int i_heath_box = 0;
  fl::Ref<fl::Text> total_health_box;
  fl::Ref<fl::SceneObject> health_box_pop_up;
  fl::Ref<fl::SceneObject> full_heakth_pop_up;
  int get_val = 0;
  bool is_show = false;
  std::string zone = "rewardedVideo";
  int currentLevel = 0;

  void showString();
  void showOK();
  void btn_disable();
  void add_health();
  void back_from_health();

  static void describe(fl::TypeBuilder<level_handeling>& t);

 protected:
  void on_create() override;
  void on_frame() override;

 private:
  // The saved level is usable here; otherwise the scene goes back to the main menu.
  bool level_in_range() const;
};

}  // namespace n_level_handeling
