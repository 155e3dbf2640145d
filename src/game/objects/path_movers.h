#pragma once
// Objects that follow routes of way-points, and one that heads straight for a target.
#include <vector>

#include "engine/core/component_type.h"

// A soldier running a looping route; the kill accounting stops him by setting speed to 0.
class soldier_running : public fl::Component {
 public:
  std::vector<fl::Ref<fl::SceneObject>> path;
  float speed = 0;
  float reachDistance = 0.5f;
  int currentPoint = 0;
  static void describe(fl::TypeBuilder<soldier_running>& t);

 protected:
  void on_frame() override;
};

// A character walking a looping route, always at 1 metre per second.
class char_walk : public fl::Component {
 public:
  std::vector<fl::Ref<fl::SceneObject>> path;
  float speed = 0;
  float reachDistance = 0.5f;
  int currentPoint = 0;
  static void describe(fl::TypeBuilder<char_walk>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;
};

// Follows a looping route at one speed shared by every follower; all stop once the mission is won.
class pathFollower : public fl::Component {
 public:
  std::vector<fl::Ref<fl::SceneObject>> path;
  static float speed;
  float reachDistance = 0.5f;
  int currentPoint = 0;
  static void describe(fl::TypeBuilder<pathFollower>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;
};

// Moves straight toward `target`, never past it; stays on it and follows it.
class move_towasdssss : public fl::Component {
 public:
  fl::Ref<fl::SceneObject> target;
  float speed = 2;
  static void describe(fl::TypeBuilder<move_towasdssss>& t);

 protected:
  void on_frame() override;
};
