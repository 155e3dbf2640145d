#pragma once
// Trigger zones that make mission objectives: plant two bombs or reach a character (on the
// player), defuse a bomb, reach a hostage, and the zone that loses the mission if a soldier
// walks in. Standing objectives count stay events (one per physics step) and show their
// progress on the HUD image "img_fill".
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

class diffuse_bomb : public fl::Component {
 public:
  static constexpr float kStaysToDefuse = 500;
  float counter = 0;

  void LoadNextScene();
  static void describe(fl::TypeBuilder<diffuse_bomb>& t);

 protected:
  void on_trigger_stay(fl::Collider& other) override;
  void on_trigger_leave(fl::Collider& other) override;
};

class hostage_save : public fl::Component {
 public:
  void LoadNextScene();
  static void describe(fl::TypeBuilder<hostage_save>& t);

 protected:
  void on_trigger_enter(fl::Collider& other) override;
};

class soldier_enter : public fl::Component {
 public:
  static void describe(fl::TypeBuilder<soldier_enter>& t);

 protected:
  void on_trigger_enter(fl::Collider& other) override;
};
