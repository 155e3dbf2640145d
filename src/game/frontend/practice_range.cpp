/*
 * Runs a shooting range by watching state rather than receiving shot events. The first frame puts
 * a gun in hand; after that each late frame compares the gun's rounds and the targets' down flags
 * with what the frame before left in counted_, rounds_seen_ and seen_down_. The differences feed
 * the three counters, and show_readout() redraws them whenever one changes.
 */
#include "game/frontend/practice_range.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/class_reset.h"
#include "engine/data/scene_manager.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/preference_store.h"
#include "framework/touch_controls.h"
#include "framework/weapon.h"
#include "game/frontend/range_target.h"
#include "game/frontend/scene_checks.h"
#include "game/state/shop_items.h"
#include "game/state/sound_manager.h"

FL_REGISTER_COMPONENT(practice_range)

int practice_range::special_gun_to_try = 0;

FL_CLASS_RESET(practice_range) { practice_range::special_gun_to_try = 0; }

namespace {
// Spare rounds kept in the gun so practice never runs dry.
constexpr int kRangeSpareAmmo = 999;
}  // namespace

void practice_range::describe(fl::TypeBuilder<practice_range>& t) {
  t.field("weapons", &practice_range::weapons);
  t.field("readout", &practice_range::readout);
  t.field("ammo", &practice_range::ammo);
  t.field("targets", &practice_range::targets);
  t.field("special_guns", &practice_range::special_guns);
  t.op("reset", &practice_range::reset);
  t.op("load_main_menu", &practice_range::load_main_menu);
  t.check([](const practice_range& r) {
    return frontend::first_unset({{"weapons", bool(r.weapons)}, {"readout", bool(r.readout)}, {"ammo", bool(r.ammo)}});
  });
}

void SpecialGun::describe(fl::RecordBuilder<SpecialGun>& r) {
  r.field("name", &SpecialGun::name);
  r.field("slot", &SpecialGun::slot);
}

void practice_range::on_first_frame() {
  // The exchange clears the static request as it is read, so a later opening of the range gets the
  // shop's gun unless a new request is made.
  if (hand_over_special(std::exchange(special_gun_to_try, 0))) {
    show_readout();
    return;
  }
  // The shop's gun in use; one outside the rack falls back to the first gun.
  int slot = shop_items::in_use(prefs());
  if (!weapons->weapon(slot)) slot = 0;
  weapons->weapon(slot)->owned = true;
  weapons->select_weapon(slot);
  show_readout();
}

bool practice_range::hand_over_special(int k) {
  // k counts from 1, so 0 (no request) and numbers past the list are refused before k - 1 is used
  // as an index.
  if (k < 1 || k > static_cast<int>(special_guns.size())) return false;
  const SpecialGun& special = special_guns[static_cast<size_t>(k - 1)];
  fw::Weapon* gun = weapons->weapon(special.slot);
  // Slot and mesh are both looked up before anything is written, so a refusal leaves the rack
  // untouched for the fallback to the shop's gun.
  auto* look = gun ? gun->object().get_component<fl::MeshRenderer>() : nullptr;
  if (!look) return false;
  gun->name = special.name;
  gun->owned = true;
  look->model = fmt::format("guns/special_{}", k);
  weapons->select_weapon(special.slot);
  return true;
}

void practice_range::on_frame() {
  if (fw::key_went_down(fl::Key::Escape)) load_main_menu();
  if (fw::key_went_down(fl::Key::E)) reset();
}

int practice_range::rounds_left() const { return counted_ ? counted_->rounds_in_clip + counted_->spare_ammo : 0; }

void practice_range::on_late_frame() {
  fw::Weapon* gun = weapons->current_weapon();
  // Rounds are compared only while the same gun stays in hand; after a switch the old total
  // belongs to another gun, so this frame just takes a new starting point.
  if (gun == counted_) {
    // Clip and spare are summed, so moving rounds from spare to clip is not a shot. With 30 + 999
    // = 1029 seen and 1028 left, one shot is counted.
    int spent = rounds_seen_ - rounds_left();
    if (spent > 0) {
      shots_ += spent;
      show_readout();
    }
  }
  count_fallen_targets();
  // Must come before rounds_left() is called below, which reads the gun through counted_.
  counted_ = gun;
  if (gun) gun->spare_ammo = std::max(gun->spare_ammo, kRangeSpareAmmo);
  // Taken after the top-up; a total from before it would make the added rounds hide the next
  // shots.
  rounds_seen_ = rounds_left();
  ammo->text = gun ? fmt::format("AMMO {} / {}", gun->rounds_in_clip, gun->clip_size) : "";
}

void practice_range::count_fallen_targets() {
  // Entries added here start as false, so a target already down when first seen counts as a hit.
  seen_down_.resize(targets.size());
  bool hit = false;
  for (size_t i = 0; i < targets.size(); ++i) {
    bool down = targets[i]->is_down();
    // Only the change from standing to down counts, so a target lying for many frames is one hit.
    if (down && !seen_down_[i]) {
      ++hits_;
      if (targets[i]->fell_to_head_shot()) ++head_shots_;
      hit = true;
    }
    seen_down_[i] = down;
  }
  if (hit) show_readout();
}

void practice_range::reset() {
  for (auto& target : targets) target->stand_up();
  // Matches the targets just stood up, so the next fall of each counts again.
  seen_down_.assign(targets.size(), false);
  shots_ = hits_ = head_shots_ = 0;
  show_readout();
}

// Accuracy is a whole percentage, rounded down: 2 hits from 3 shots give 66, while 3 hits from 2
// shots give 150, cut to 100. With no shots it is 0, which also avoids dividing by zero.
void practice_range::show_readout() {
  // One round can put several targets down (a shotgun's pellets): never above 100%.
  int accuracy = shots_ > 0 ? std::min(100, hits_ * 100 / shots_) : 0;
  readout->text = fmt::format("HITS {}   ACCURACY {}%   HEAD SHOTS {}", hits_, accuracy, head_shots_);
}

void practice_range::load_main_menu() {
  SoundManager::click();
  scenes().load("main_menu");
}
