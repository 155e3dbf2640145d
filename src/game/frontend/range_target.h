#pragma once
// A practice-range target: a board on a pivot at its foot that falls back when shot and stands up
// again a little later, optionally walking side to side while it stands. Its colliders carry a
// range_target_part, the head's marked, so the range that watches it can count head shots.
#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "framework/damage.h"

class range_target : public fl::Component {
 public:
  float stand_up_after = 2;  // seconds down
  float move_span = 0;       // metres either side of where it starts; 0 stands still
  float move_speed = 1.5f;   // metres per second

  bool is_down() const { return down_; }
  // Whether the shot that put it down was on the head.
  bool fell_to_head_shot() const { return head_shot_; }
  // A shot on one of its parts; a target that is down takes none.
  void take_shot(bool head);
  void stand_up();

  static void describe(fl::TypeBuilder<range_target>& t);

 protected:
  void on_create() override;
  void on_frame() override;

 private:
  fl::Vec3 home_;
  float walked_ = 0;  // metres along its track, signed
  float direction_ = 1;
  bool down_ = false;
  bool head_shot_ = false;
  float down_for_ = 0;  // seconds
};

class range_target_part : public fl::Component, public fw::Damageable {
 public:
  fl::Ref<range_target> target;
  bool head = false;

  void hit(const fw::Hit& h) override;

  static void describe(fl::TypeBuilder<range_target_part>& t);
};
