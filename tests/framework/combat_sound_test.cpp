// What a fight sounds like: which clips start, in which group and where, as a backend that only
// writes down what it is asked to play hears it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"
#include "range_scene.h"
#include "support/app_test.h"
#include "support/recording_backend.h"

namespace fw {
namespace {

using fl::testing::Played;
using fl::testing::RecordingBackend;

// On the range (see range_scene.h); a test wakes the soldier when it needs him.
class CombatSoundTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    // Installed before the scene starts, so the recorder is in place for whatever the scene plays
    // from its first frame.
    app->audio().set_backend(std::make_unique<RecordingBackend>(played));
    add_scene("Range", testing::kRangeScene);
    start("Range");
    run_frames(1);
  }
  Weapon& gun() { return *get<WeaponList>("Player/Camera/Weapons").current_weapon(); }
  // The clips started by one shot at `target`.
  std::vector<Played> shoot_at(const fl::Vec3& target) {
    get<PlayerController>("Player").look_at(target);
    run_for(0.3);  // past the fire rate
    // Cleared after the turn and the wait, and no frame runs after fire(), so the returned list
    // holds only what the shot itself started.
    played.clear();
    EXPECT_TRUE(gun().fire());
    return played;
  }
  // The pointer leads into the list passed in and is good only while that list exists unchanged;
  // null means that no clip has the prefix.
  const Played* find(const std::vector<Played>& list, const std::string& prefix) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Played& p) { return p.clip.starts_with(prefix); });
    return it == list.end() ? nullptr : &*it;
  }

  std::vector<Played> played;
};

TEST_F(CombatSoundTest, AShotSoundsAtTheGunAndWhereItLands) {
  fl::Vec3 body = object("Soldier/Body")->transform.position();
  auto on_body = shoot_at(body);
  ASSERT_TRUE(find(on_body, "shot_")) << "the gun's report";
  const Played* impact = find(on_body, "impact_body_");
  ASSERT_TRUE(impact);
  EXPECT_LT(fl::distance(impact->position, body), 0.6f) << "the impact sounds where the round struck";
  const Played* tick = find(on_body, "hit_marker");
  ASSERT_TRUE(tick);
  EXPECT_EQ(tick->clip, "hit_marker");
  EXPECT_EQ(tick->group, fl::AudioGroup::interface);

  auto on_floor = shoot_at({0, 0, 4});
  const Played* ground = find(on_floor, "impact_concrete_");  // the floor has no look: heard as concrete
  ASSERT_TRUE(ground);
  EXPECT_NEAR(ground->position.z, 4, 0.3f);
  EXPECT_FALSE(find(on_floor, "hit_marker"));

  run_for(0.6);
  const Played* casing = find(played, "casing_concrete_");
  ASSERT_TRUE(casing) << "the spent case lands";
  EXPECT_NEAR(casing->position.y, 0, 0.01f) << "by the player's feet";
}

TEST_F(CombatSoundTest, TheHitMarkerTellsAHeadFromAKill) {
  auto marker = [&](const char* part) {
    auto heard = shoot_at(object(std::string("Soldier/") + part)->transform.position());
    const Played* p = find(heard, "hit_marker");
    // The clip name is copied out because heard, which p points into, ends with the lambda.
    return p ? p->clip : "";
  };
  EXPECT_EQ(marker("Head"), "hit_marker_head");
  // One hit point makes the next body shot fatal, so the plain body marker gives way to the kill
  // marker.
  get<EnemyHealth>("Soldier").hit_points = 1;
  EXPECT_EQ(marker("Body"), "hit_marker_kill");
}

TEST_F(CombatSoundTest, AnEmptyGunClicksAFewTimesASecondWhileTheTriggerIsHeld) {
  gun().rounds_in_clip = 0;
  gun().spare_ammo = 0;
  played.clear();
  app->input().set_key(fl::Key::MouseLeft, true);
  run_for(1.0);
  auto clicks = std::count_if(played.begin(), played.end(), [](const Played& p) { return p.clip.starts_with("empty_click_"); });
  EXPECT_EQ(clicks, 4);
}

TEST_F(CombatSoundTest, ASoldiersShotSoundsFromHisGun) {
  get<EnemyBrain>("Soldier").sight_range = 25;
  get<EnemyBrain>("Soldier").move_speed = 0;  // stands where he fired, so the gun is where the shot sounded
  played.clear();
  run_for(1.5);  // he sees the player, then fires after his interval
  // The player does not fire here, so the first shot_ clip is the soldier's.
  const Played* shot = find(played, "shot_");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->group, fl::AudioGroup::effects);
  EXPECT_LT(fl::distance(shot->position, object("Soldier/Gun")->transform.position()), 0.01f);
}

TEST_F(CombatSoundTest, WalkingSoundsAStepEachStrideOfTheGroundUnderfoot) {
  struct Case {
    const char* look;      // the floor's material; "" for none
    const char* expected;  // the set its steps come from
  } cases[] = {
      {"", "footstep_concrete_"},  // a ground that does not say: the set the player is told
      {"wood_planks", "footstep_wood_"},
      {"ground_grass", "footstep_dirt_"},
      {"metal_grey", "footstep_metal_"},
  };
  get<PlayerController>("Player").footsteps = "footstep_concrete";
  for (const Case& c : cases) {
    auto& floor = *object("Floor");
    if (*c.look) {
      auto* look = floor.get_component<fl::MeshRenderer>();
      if (!look) look = &floor.add_component<fl::MeshRenderer>();
      look->material = c.look;
    }
    get<PlayerController>("Player").teleport({0, 0, 0});
    get<PlayerController>("Player").look_at({0, 1.6f, -10});  // away from the soldier
    played.clear();
    app->input().set_key(fl::Key::W, true);
    run_for(2.1);  // 8.4 m at 4 m/s: five whole strides
    app->input().set_key(fl::Key::W, false);
    std::vector<std::string> steps;
    for (const Played& p : played) {
      if (!p.clip.starts_with("footstep_")) continue;
      steps.push_back(p.clip);
      EXPECT_TRUE(p.clip.starts_with(c.expected)) << c.look << ": " << p.clip;
      EXPECT_NEAR(p.position.y, 0, 0.01f) << "at the feet";
    }
    EXPECT_EQ(steps.size(), 5u) << c.look;
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << "the same take twice running";
    run_for(0.5);  // to a stop
  }
}

}  // namespace
}  // namespace fw
