#pragma once
// The mission HUD: instruction panel and its OK button, pause, retry, menu, the minimap toggle
// and health boxes. Registers itself as the class-wide Instance so the waves objective can show
// the OK button, and registers the health box that a finished video grants in a mission.
#include <string>

#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
#include "framework/class_instance.h"
#include "framework/player_controller.h"

class playUI : public fl::Component {
 public:
  // The HUD of the current mission scene; null when no mission scene is loaded.
  static fw::ClassInstance<playUI> Instance;

  fl::Ref<fl::SceneObject> pause_panel;
  fl::Ref<fl::SceneObject> instructional_panel;
  fl::Ref<fl::SceneObject> mini_map;  // carries the minimap's MapSystem
  fl::Ref<fl::SceneObject> show_map_btn;
  fl::Ref<fl::SceneObject> hide_map_btn;
  bool is_hide_map = false;
  fl::Ref<fl::SceneObject> canvas;
  fl::Ref<fl::Text> total_health_box;
  fl::Ref<fw::PlayerController> fps;
  fl::Ref<fl::SceneObject> health_box_pop_up;
  fl::Ref<fl::SceneObject> full_heakth_pop_up;
  fl::Ref<fl::SceneObject> ok_btn;
  int i_heath_box = 0;


  void pause();
  void resume();
  void retry();
  void menu();
  void settings();
  void press_ok();
  void showOK();
  void show_inst();
  void show_map();
  void hide_map();
  void add_health();
  void back_from_health();
  void WatchVideoForHealth();
  // A rewarded video finished in a mission: one more box is stored (not spent).
  void HealthAddonVideo();

  static void describe(fl::TypeBuilder<playUI>& t);

 protected:
  void on_create() override;
  void on_first_frame() override;

 private:
  void show_health_boxes();
  // The minimap stands still while the instructions are shown.
  void set_minimap_updating(bool on);
};
