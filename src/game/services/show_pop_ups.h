#pragma once
// The main menu's pop-up scheduler: a fixed seven-step rotation of offers kept in the saved
// state, taken on every other call. It only switches pop-ups on; their own buttons close them.
#include "engine/core/component_type.h"

class show_pop_Ups : public fl::Component {
 public:
  fl::Ref<fl::SceneObject> coin_rewardedvideo_pop_up;
  fl::Ref<fl::SceneObject> health_rewardedvideo_pop_up;
  fl::Ref<fl::SceneObject> rateUS_popUp;

  void show_pop_ups();
  void hide_popUp(fl::SceneObject* obj);
  void rate_us();

  static void describe(fl::TypeBuilder<show_pop_Ups>& t);
};
