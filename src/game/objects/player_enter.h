#pragma once
// A mission objective on the player: plant the bombs at two spots tagged "tank_bomb" (a stay
// in the zone each), or reach the character tagged "char_save".
#include "engine/core/component_type.h"

// On the player: bomb spots tagged "tank_bomb" and a character to reach tagged "char_save".
class player_enter : public fl::Component {
 public:
  int counter = 0;
  float stay_coutner = 0;
  float stay_coutner_time = 150;
  fl::Ref<fl::SceneObject> l1_camera;
  fl::Ref<fl::SceneObject> m1liSolder;

  void LoadNextScene();
  void ChangeCam();
  void StartBomb();
  void HideCam();
  static void describe(fl::TypeBuilder<player_enter>& t);

 protected:
  void on_first_frame() override;
  void on_trigger_enter(fl::Collider& other) override;
  void on_trigger_stay(fl::Collider& other) override;
  void on_trigger_leave(fl::Collider& other) override;

 private:
  void plant(fl::SceneObject& spot);
};
