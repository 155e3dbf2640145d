/*
 * Moves the template player to an ammunition crate and back, and checks the spare rounds of the
 * gun in hand against the crate's charges. The test sets the spare rounds before a visit, so each
 * result shows what that one visit gave and what it cost the crate.
 */
#include "game/objects/ammo_crate.h"

#include <gtest/gtest.h>

#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"
#include "support/app_test.h"

namespace {

// The player from the template (a pistol with 150 spare rounds), a crate of ammunition 6 m ahead.
constexpr const char* kDepot = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Crate", "template": "templates/pieces/ammo_crate.json", "position": [0, 0.6, 6]}
]})";

class AmmoCrateTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("Depot", kDepot);
    start("Depot");
    run_frames(1);
  }
  fw::Weapon& gun() { return *get<fw::WeaponList>("Player/Camera/Weapons").current_weapon(); }
  // Steps up to the crate and away again.
  void visit() {
    // 1.5 m short of the crate's centre at z = 6. The frames after each move let the contact, and
    // then its end, take effect.
    get<fw::PlayerController>("Player").teleport({0, 0, 4.5f});
    run_frames(3);
    get<fw::PlayerController>("Player").teleport({0, 0, 0});
    run_frames(3);
  }
};

TEST_F(AmmoCrateTest, AVisitFillsTheGunInHandUpToWhatItCameWithForEachChargeUntilTheCrateIsEmpty) {
  auto& crate = get<AmmoCrate>("Crate/Pickup");
  gun().spare_ammo = 0;
  visit();
  EXPECT_EQ(gun().spare_ammo, 150);
  EXPECT_EQ(crate.charges, 1);
  visit();  // full: nothing taken
  EXPECT_EQ(crate.charges, 1);
  // A partial refill costs as much as a full one: 125 rounds take the last charge.
  gun().spare_ammo = 25;
  visit();
  EXPECT_EQ(gun().spare_ammo, 150);
  EXPECT_EQ(crate.charges, 0);
  EXPECT_FALSE(active("Crate/Marker")) << "an empty crate is off the minimap";
  gun().spare_ammo = 0;
  visit();
  EXPECT_EQ(gun().spare_ammo, 0);
}

}  // namespace
