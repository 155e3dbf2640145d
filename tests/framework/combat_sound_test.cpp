// What a fight sounds like: which clips start, in which group and where, as a backend that only
// writes down what it is asked to play hears it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"
#include "range_scene.h"
#include "support/app_test.h"

namespace fw {
namespace {

struct Played {
  std::string clip;
  fl::AudioGroup group;
  fl::Vec3 position;
};

// Stands in for real audio output: play notes the clip, group and position in the caller's vector,
// and the other requests are ignored. The vector is held by reference, so a test sees each entry
// as soon as it is written.
class RecordingBackend : public fl::AudioBackend {
 public:
  explicit RecordingBackend(std::vector<Played>& played) : played_(played) {}
  void play(int, const fl::VoiceStart& s) override {
    // The file stem drops folder and extension, leaving the bare clip name that the tests compare.
    played_.push_back({s.clip->file.stem().string(), s.group, s.position});
  }
  void stop(int) override {}
  void set_volume(int, float) override {}
  void set_position(int, const fl::Vec3&) override {}
  void set_listener(const fl::Vec3&, const fl::Quat&) override {}
  void set_mix(const fl::AudioMix&) override {}
  void update() override {}

 private:
  std::vector<Played>& played_;
};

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
  const Played* ground = find(on_floor, "impact_stone_");
  ASSERT_TRUE(ground);
  EXPECT_NEAR(ground->position.z, 4, 0.3f);
  EXPECT_FALSE(find(on_floor, "hit_marker"));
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
  // With spare rounds left, an empty clip would reload by itself, so both counts are zeroed to
  // keep the gun dry.
  gun().rounds_in_clip = 0;
  gun().spare_ammo = 0;
  played.clear();
  app->input().set_key(fl::Key::MouseLeft, true);
  run_for(1.0);
  auto clicks = std::count_if(played.begin(), played.end(), [](const Played& p) { return p.clip == "empty_click"; });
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

TEST_F(CombatSoundTest, WalkingSoundsAStepEachStrideOnTheGroundItIsTold) {
  get<PlayerController>("Player").footsteps = "footstep_concrete";
  get<PlayerController>("Player").look_at({0, 1.6f, -10});  // away from the soldier
  played.clear();
  app->input().set_key(fl::Key::W, true);
  // Five strides in 8.4 m, and not six, put the stride length between about 1.4 m and 1.68 m. The
  // three clip variants take turns, so the fourth step is back at number 1.
  run_for(2.1);  // 8.4 m at 4 m/s: five whole strides
  std::vector<std::string> steps;
  for (const Played& p : played) {
    if (!p.clip.starts_with("footstep_")) continue;
    steps.push_back(p.clip);
    EXPECT_NEAR(p.position.y, 0, 0.01f) << "at the feet";
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"footstep_concrete_1", "footstep_concrete_2", "footstep_concrete_3",
                                              "footstep_concrete_1", "footstep_concrete_2"}));
}

}  // namespace
}  // namespace fw
