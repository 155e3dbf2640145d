// The virtual steps the game overrides run in the documented order.
#include <gtest/gtest.h>

#include "framework/body_part.h"
#include "framework/enemy_health.h"
#include "framework/weapon_list.h"
#include "support/app_test.h"

namespace fw {
namespace {

// The scene loader creates the recording components, so the tests cannot hand them a list; they
// write to this shared one. It keeps calls in order and is emptied before each test.
std::vector<std::string> g_calls;

class RecordingEnemy : public EnemyHealth {
 public:
  static void describe(fl::TypeBuilder<RecordingEnemy>& t) { t.base<EnemyHealth>(); }

 protected:
  // The hit points are read inside the hook, which shows that the damage has already been taken
  // off.
  void on_damaged(const Hit&) override { g_calls.push_back("damaged " + std::to_string(static_cast<int>(hit_points))); }
  // Records whether the enemy already counts as dead, as the hook must run before that.
  void on_killed(const Hit&) override { g_calls.push_back(std::string("killed, dead=") + (dead() ? "yes" : "no")); }
  void die() override {
    // Noted before the base runs, so the entry stands ahead of whatever the base does. The base
    // call keeps the real death in place.
    g_calls.push_back("die");
    EnemyHealth::die();
  }
};
// Registration lets the scene text create the component by its type name.
FL_REGISTER_COMPONENT(RecordingEnemy)

class RecordingPart : public BodyPart {
 public:
  static void describe(fl::TypeBuilder<RecordingPart>& t) { t.base<BodyPart>(); }

 protected:
  void on_head_shot(const Hit&) override {
    g_calls.push_back(std::string("head shot, counted=") + (head_shot_counted ? "yes" : "no"));
  }
};
FL_REGISTER_COMPONENT(RecordingPart)

class RecordingList : public WeaponList {
 public:
  static void describe(fl::TypeBuilder<RecordingList>& t) { t.base<WeaponList>(); }

 protected:
  void choose_starting_weapon() override {
    // Slot 3 is one this test never selects, so its state shows whether the slots were switched
    // off before this step.
    g_calls.push_back("start, slot 3 " + std::string(slots[3]->active_self() ? "on" : "off"));
    select_weapon(2);
  }
  void on_select(int slot) override {
    // The current slot is still the old one here, and -1 before the first selection.
    g_calls.push_back("select " + std::to_string(slot) + " from " + std::to_string(current_slot()));
  }
};
FL_REGISTER_COMPONENT(RecordingList)

std::string slots_json() {
  std::string paths, children;
  // Builds one path and one child for each slot, as the list needs its full number of slots. The
  // comma goes before each item but the first, giving "./S0", "./S1" and so on.
  for (int i = 0; i < WeaponList::kSlotCount; ++i) {
    paths += (i ? ", " : "") + std::string("\"./S") + std::to_string(i) + "\"";
    children += (i ? ", " : "") + std::string(R"({"name": "S)") + std::to_string(i) +
                R"(", "components": [{"type": "Weapon"}]})";
  }
  return R"({"name": "Weapons", "components": [{"type": "RecordingList", "slots": [)" + paths +
         R"(]}], "children": [)" + children + "]}";
}

class HooksTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    // Must come before the scene starts, since starting it may already record calls.
    g_calls.clear();
    add_scene("Hooks", R"({"objects": [
      {"name": "Enemy", "components": [{"type": "RecordingEnemy", "hit_points": 30}], "children": [
        {"name": "Head", "components": [{"type": "RecordingPart", "enemy": "../", "damage_multiplier": 2, "head_shot_sound": "."},
                                        {"type": "AudioSource", "clip": "head_shot"}]}]},
      )" + slots_json() + "]}");
    start("Hooks");
  }
  Hit player_hit(float damage) {
    Hit h;
    h.damage = damage;
    h.is_player = true;
    h.attacker_position = {0, 0, 5};
    return h;
  }
};

TEST_F(HooksTest, AnEnemyHitRunsDamagedThenKilledThenDieAndNothingOnceDead) {
  auto& head = get<RecordingPart>("Enemy/Head");
  head.hit(player_hit(10));
  head.hit(player_hit(10));
  head.hit(player_hit(10));
  // The head doubles each hit of 10 to 20, so 30 hit points go to 10 and then to -10. The third
  // hit adds no entry. The head shot comes last and is already counted when its hook runs.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"damaged 10", "damaged -10", "killed, dead=no", "die",
                                               "head shot, counted=yes"}));
}

TEST_F(HooksTest, TheStartingWeaponIsChosenAfterEverySlotWasSwitchedOffAndSelectionsAreAnnounced) {
  // The starting weapon must be chosen before the test selects another, or the order below would
  // differ.
  run_frames(1);
  get<RecordingList>("Weapons").select_weapon(0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"start, slot 3 off", "select 2 from -1", "select 0 from 2"}));
  EXPECT_TRUE(active("Weapons/S0"));
  EXPECT_FALSE(active("Weapons/S2"));
}

}  // namespace
}  // namespace fw
