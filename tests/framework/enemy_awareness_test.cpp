// What soldiers know and how they come to know it: shots heard, a player lost and searched for,
// a squad told, calls heard where they are made, and a player who hides sought out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "soldier_test.h"

namespace fw {
namespace {

using State = EnemyBrain::State;

// The player at the origin behind a long wall (z = 4) that hides him from the field beyond it,
// where soldiers stand about, facing away.
constexpr const char* kField = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [120, 1, 120], "center": [0, -0.5, 0]}]},
  {"name": "Wall", "position": [0, 1.5, 4], "components": [{"type": "BoxCollider", "size": [30, 3, 0.4]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Squad", "children": [
    {"name": "A", "template": "templates/soldier.json", "position": [-4, 0, 20], "rotation": [0, 180, 0]},
    {"name": "B", "template": "templates/soldier.json", "position": [4, 0, 24]}
  ]},
  {"name": "Lone", "template": "templates/soldier.json", "position": [40, 0, 40]}
]})";

class EnemyAwarenessTest : public testing::SoldierTest {
 protected:
  void begin(const char* scene = kField) { SoldierTest::begin(scene); }
  // The calls of `clip` made from within a metre of `where`.
  int calls(const std::string& clip, const fl::Vec3& where) {
    int n = 0;
    for (const auto& p : played)
      n += p.clip.rfind(clip + "_", 0) == 0 && std::hypot(p.position.x - where.x, p.position.z - where.z) < 1.0f;
    return n;
  }
};

TEST_F(EnemyAwarenessTest, ASoldierWhoHearsAShotWalksToWhereItCameFromAndSearchesThere) {
  begin();
  fl::Vec3 shot{-20, 1.5f, 30};
  EnemyBrain::hear_shot(shot, shot + fl::Vec3{0, 0, 10}, true);
  run_frames(1);
  EXPECT_EQ(brain("Squad/A").state(), State::Alerted);
  EXPECT_EQ(brain("Lone").state(), State::Idle) << "out of his hearing";
  ASSERT_TRUE(run_until([&] { return brain("Squad/A").state() == State::Search; }, 15));
  // He places a sound roughly (a tenth of the distance he heard it from) and comes to it his own way.
  EXPECT_LT(std::hypot(at("Squad/A").x - shot.x, at("Squad/A").z - shot.z), 5.0f);
  EXPECT_GE(calls("voice_searching", at("Squad/A")), 1) << "he says what he does";
  run_for(brain("Squad/A").search_time * 0.8f);
  EXPECT_LT(std::hypot(at("Squad/A").x - shot.x, at("Squad/A").z - shot.z), 10.0f) << "he searches there";
}

TEST_F(EnemyAwarenessTest, ASoldierWhoLosesSightOfThePlayerSearchesWhereHeWasLastSeen) {
  begin();
  player().teleport({0, 0, 8});  // in the open, beyond the wall
  ASSERT_TRUE(run_until([&] { return brain("Squad/A").state() == State::Engage; }, 5));
  fl::Vec3 last_seen = player().transform().position();
  player().teleport({-30, 0, -20});  // behind the wall, far off
  ASSERT_TRUE(run_until([&] { return brain("Squad/A").state() == State::Search; }, 40));
  EXPECT_LT(std::hypot(at("Squad/A").x - last_seen.x, at("Squad/A").z - last_seen.z), 2.5f)
      << "he went to where he saw him, not to where he is";
}

TEST_F(EnemyAwarenessTest, WhatOneSoldierSeesHisSquadKnowsAMomentAfterHisContactCall) {
  begin();
  brain("Squad/B").sight_range = 0;  // he learns only from A
  player().teleport({-4, 0, 8});
  ASSERT_TRUE(run_until([&] { return brain("Squad/A").state() == State::Engage; }, 5));
  EXPECT_EQ(calls("voice_contact", at("Squad/A") + fl::Vec3{0, 1.6f, 0}), 1) << "heard where he stands";
  EXPECT_EQ(brain("Squad/B").state(), State::Idle);
  run_for(Squad::kShareDelay + 0.2);
  EXPECT_NE(brain("Squad/B").state(), State::Idle);
  EXPECT_EQ(brain("Lone").state(), State::Idle) << "not of their squad";
}

TEST_F(EnemyAwarenessTest, SoldiersWhoSeeAComradeFallCallItAndGoToSee) {
  begin();
  Hit h;
  h.damage = 1000;
  get<EnemyHealth>("Squad/B").hit(h);
  run_frames(2);
  EXPECT_EQ(calls("voice_man_down", at("Squad/A") + fl::Vec3{0, 1.6f, 0}), 1);
  EXPECT_TRUE(run_until([&] { return brain("Squad/A").state() == State::Investigate; }, 2));
}

TEST_F(EnemyAwarenessTest, APlayerWhoHidesIsSoughtOutInBoundedTime) {
  begin();
  // No soldier sees or hears him; within a minute and a half one stands close enough to see him.
  ASSERT_TRUE(run_until([&] { return brain("Squad/A").state() == State::Engage || brain("Squad/B").state() == State::Engage; }, 90));
}

// A soldier 15 m ahead and to the side of a player who looks the other way.
constexpr const char* kBlindSide = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [120, 1, 120], "center": [0, -0.5, 0]}]},
  {"name": "Player", "template": "templates/player.json", "rotation": [0, 180, 0]},
  {"name": "Soldier", "template": "templates/soldier.json", "position": [6, 0, 12], "rotation": [0, 200, 0],
   "override": {".": {"EnemyBrain": {"move_speed": 0, "spread": 0, "spread_per_metre": 0, "spread_per_speed": 0}}}}
]})";

struct WarningCase {
  int difficulty;
  bool first_burst_misses;
};
class WarningBurstTest : public EnemyAwarenessTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(WarningBurstTest, OnEasyAndNormalTheFirstBurstAtAPlayerWhoHasNotSeenTheSoldierMisses) {
  prefs().set(DifficultyKey, GetParam().difficulty);
  begin(kBlindSide);
  player().set_hit_points(100);
  EnemyBrain& soldier = brain("Soldier");
  ASSERT_TRUE(run_until([&] { return soldier.shots_fired >= soldier.burst_rounds; }, 4));
  run_for(0.1);
  EXPECT_EQ(player().hit_points == 100, GetParam().first_burst_misses);
  EXPECT_EQ(soldier.last_shot_warned(), GetParam().first_burst_misses);
  ASSERT_TRUE(run_until([&] { return soldier.shots_fired >= 2 * soldier.burst_rounds; }, 4));
  run_for(0.1);
  EXPECT_LT(player().hit_points, 100) << "the next burst is meant";
}
INSTANTIATE_TEST_SUITE_P(Difficulties, WarningBurstTest,
                         ::testing::Values(WarningCase{0, true}, WarningCase{1, true}, WarningCase{2, false}));

// A soldier 20 m ahead of the player, each facing the other, by day or by night.
std::string facing_at(const char* time_of_day) {
  return std::string(R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [120, 1, 120], "center": [0, -0.5, 0]}]},
  {"name": "Sky", "components": [{"type": "WorldLighting", "time_of_day": ")") + time_of_day + R"("}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Soldier", "template": "templates/soldier.json", "position": [0, 0, 20], "rotation": [0, 180, 0],
   "override": {".": {"EnemyBrain": {"move_speed": 0}}}}
]})";
}

struct LightCase {
  const char* time_of_day;
  bool seen;
};
class DarknessTest : public EnemyAwarenessTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(DarknessTest, InTheDarkNeitherSideSeesTheOtherAsFar) {
  std::string scene = facing_at(GetParam().time_of_day);
  begin(scene.c_str());
  run_for(1);
  EXPECT_EQ(brain("Soldier").state() == State::Engage, GetParam().seen) << "the soldier's sight";
  EXPECT_EQ(brain("Soldier").seen_by_player(), GetParam().seen) << "the player's";
}
INSTANTIATE_TEST_SUITE_P(TimesOfDay, DarknessTest,
                         ::testing::Values(LightCase{"day", true}, LightCase{"night", false}));

// The same fight twice, and once with another seed: where every soldier stands and what is left of
// the player after 20 s.
std::string fight_trace(uint64_t seed) {
  fl::Application app;
  app.random().reseed(seed);
  app.scenes().library().add_inline("Field", kField);
  app.start("Field");
  app.run_frames(1);
  auto* player = PlayerController::current();
  player->set_hit_points(1e6f);
  player->teleport({0, 0, 8});
  app.run_for(20);
  std::string out = std::to_string(player->hit_points);
  for (auto& root : app.scenes().roots())
    for (auto* brain : root->get_components_in_children<EnemyBrain>()) {
      fl::Vec3 p = brain->transform().position();
      out += " " + std::to_string(p.x) + "," + std::to_string(p.z) + ":" + std::to_string(brain->shots_fired);
    }
  return out;
}

TEST(EnemyDeterminismTest, TheSameSeedGivesTheSameFight) {
  std::string first = fight_trace(7);
  EXPECT_EQ(fight_trace(7), first);
  EXPECT_NE(fight_trace(8), first);
}

}  // namespace
}  // namespace fw
