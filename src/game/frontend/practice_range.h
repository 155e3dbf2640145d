#pragma once
// The practice range: the player with the gun chosen in the shop (or the special gun the special
// shop sends him to try), a readout of hits, accuracy and head shots, a reset and the way back to
// the main menu. Nothing here pays coins or saves progress.
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
#include "framework/weapon_list.h"

class range_target;

// A special gun as the range hands it over: its name, and the slot of the rack whose handling it
// takes (a scoped rifle the marksman rifle's, a shotgun the shotgun's).
struct SpecialGun {
  std::string name;
  int slot = 0;
  static void describe(fl::RecordBuilder<SpecialGun>& r);
};

class practice_range : public fl::Component {
 public:
  fl::Ref<fw::WeaponList> weapons;
  fl::Ref<fl::Text> readout;
  fl::Ref<fl::Text> ammo;  // rounds in the clip of the gun in hand
  std::vector<fl::Ref<range_target>> targets;
  std::vector<SpecialGun> special_guns;  // special gun k at entry k - 1, drawn as guns/special_<k>

  // The special gun (1 to 5) the next opening of the range puts in hand; 0 for the shop's choice.
  static int special_gun_to_try;

  int shots() const { return shots_; }
  int hits() const { return hits_; }
  int head_shots() const { return head_shots_; }

  // Stands every target up and starts the counts again.
  void reset();
  void load_main_menu();

  static void describe(fl::TypeBuilder<practice_range>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;
  // After every gun has fired this frame: rounds gone from the gun in hand are shots, and each
  // target that went down is a hit.
  void on_late_frame() override;

 private:
  void show_readout();
  // Puts special gun k in the hand: its slot takes its name and model. False when the scene lacks it.
  bool hand_over_special(int k);
  int rounds_left() const;
  void count_fallen_targets();
  fw::Weapon* counted_ = nullptr;
  int rounds_seen_ = 0;
  int shots_ = 0, hits_ = 0, head_shots_ = 0;
  std::vector<bool> seen_down_;  // by position in `targets`
};
