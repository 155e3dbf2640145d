#pragma once
// The waves objective: puts the player on the level's start spot, loads the mission-wide
// counters, types the instruction text, and releases soldier waves one by one as the soldiers
// still alive fall to each wave's threshold.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "framework/class_instance.h"

class soldiers_waves : public fl::Component {
 public:
  static constexpr std::size_t kMaxWaves = 10;
  // The objective of the running level: the one whose text the briefing types.
  static fw::ClassInstance<soldiers_waves> Briefing;

  fl::Ref<fl::SceneObject> fps;
  fl::Ref<fl::SceneObject> fps_position;
  int no_of_soldiers = 0;
  int i_score = 0;
  std::vector<fl::Ref<fl::SceneObject>> soldier_waves;  // at most kMaxWaves, checked on load
  std::vector<int> next_wave;
  std::array<bool, kMaxWaves> is_chk{};
  int wave_counter = 0;
  bool is_drum_destroyed = false;
  int i_drum = 0;
  bool is_time = false;
  int i_time = 0;
  std::string str;
  std::string str2;
  int str_l = 0;
  int i_mode = 0;
  int i_level = 0;
  bool is_tank_chk = false;

  void showString();
  // Shows the whole text at once; OK follows as when the typing ends.
  void skip_typing();

  static void describe(fl::TypeBuilder<soldiers_waves>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;

 private:
  void move_player_to_start();
};
