// The shipped mission scenes: every level of both modes starts as its objective says and can be
// played through to a paid result, its soldiers killed and its objective met.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/mission/enemy_damage.h"
#include "game/mission/level_end.h"
#include "game/mission/mission_body_part.h"
#include "game/mission/play_ui.h"
#include "game/mission/soldiers_waves.h"
#include "game/objects/explosive_object.h"
#include "mission_fixture.h"

namespace mission_test {
namespace {

// PrintTo makes a failing case read as "Mode1 level 3" instead of raw bytes.
struct ShippedLevel {
  int mode, level;
  friend void PrintTo(const ShippedLevel& c, std::ostream* os) { *os << "Mode" << c.mode << " level " << c.level; }
};

class ShippedMission : public fl::testing::AppTest, public ::testing::WithParamInterface<ShippedLevel> {
 protected:
  using lh = n_level_handeling::level_handeling;
  std::string level_path() { return "Levels/Level" + std::to_string(GetParam().level); }
  std::string content_path() { return "LevelContent/Level" + std::to_string(GetParam().level) + "Content"; }
  std::string objective_path(const std::string& name) { return content_path() + "/Objective/" + name; }
  // Asks whether the level has the object at all, not whether it is on, since object() also finds
  // objects that are switched off.
  bool has(const std::string& path) { return object(path) != nullptr; }

  // Every soldier of the group falls to a head shot.
  void kill_all(fl::SceneObject& group) {
    for (auto* head : group.get_components_in_children<MissionBodyPart>()) {
      // Body colliders are skipped, so each soldier is hit once and each kill is a head shot; the
      // reward check at the end relies on that.
      if (!head->is_head()) continue;
      fw::Hit h;
      h.damage = 1000;
      h.attacker_position = head->transform().position() + fl::Vec3{0, 0, -5};
      h.is_player = true;
      head->hit(h);
    }
  }
  // Teleports instead of walking, then lets the time pass that a zone or character needs to notice
  // the player.
  void stand_at(const std::string& path, double seconds) {
    fw::PlayerController::current()->teleport(object(path)->transform.position());
    run_for(seconds);
  }
  void blow_up(const std::string& path) {
    get<ExplosiveObject>(path).ApplyDamage(1000);
    // Waits for the explosion's sound and the counting after it: a 3 s clip gives 3 / 0.75 + 0.5 =
    // 4.5 s.
    run_for(0.2 + app->audio().clip_length("explosion") / 0.75 + 0.3);
  }

  // What the level asks beyond its waves (and the squad at the end of a ride), done the quickest
  // way a player could; the level's own objects say which objective it is.
  void complete_objective() {
    // The order of the branches matters. A level with bomb spots has a squad as well, so the plain
    // squad check comes last. A level that matches no branch has nothing left to do.
    if (has(objective_path("BombSpot1"))) {
      // Each stay is a little longer than three seconds, and the spots are visited one after the
      // other because the player can only be at one.
      stand_at(objective_path("BombSpot1"), 3.1);
      stand_at(objective_path("BombSpot2"), 3.1);
      fw::PlayerController::current()->teleport(object(level_path() + "/Start")->transform.position());
      run_for(13.1);
      ASSERT_TRUE(lh::is_bomb_placed);
      ASSERT_TRUE(active(content_path() + "/Squad")) << "the squad comes out after the cinematic";
      kill_all(*object(content_path() + "/Squad"));
    } else if (has(objective_path("Drum1"))) {
      for (const char* drum : {"Drum1", "Drum2", "Drum3"}) blow_up(objective_path(drum));
      ASSERT_TRUE(active(objective_path("FuelTanks"))) << "the third drum uncovers the fuel tanks";
      // The tanks are gathered only after the third drum has switched their group on. The list is
      // complete before the first one blows up, and each tank is then looked up again by its path.
      for (auto* tank : object(objective_path("FuelTanks"))->get_components_in_children<ExplosiveObject>())
        blow_up(tank->object().path());
    } else if (has(objective_path("BombZone"))) {
      stand_at(objective_path("BombZone"), 10.1);
    } else if (has(objective_path("HostageZone"))) {
      stand_at(objective_path("HostageZone"), 0.1);
    } else if (has(objective_path("Pilot"))) {
      stand_at(objective_path("Pilot"), 0.1);
    } else if (has(content_path() + "/Squad")) {
      ASSERT_TRUE(active(content_path() + "/Squad")) << "the ride is over once the briefing is";
      kill_all(*object(content_path() + "/Squad"));
    }
  }
};

// Follows one level from its start to the result: the setup is checked, the briefing typed and
// confirmed, the waves are killed in order, the objective is met and the payment compared with the
// formula.
TEST_P(ShippedMission, StartsTheChosenLevelAndPlaysThroughToAPaidSuccess) {
  const auto [mode, level] = GetParam();
  prefs().set(keys::SelectMode, mode);
  prefs().set(keys::SelectLevel, level);
  prefs().set(keys::TotalCash, 1000);
  start("Mode" + std::to_string(mode));
  run_frames(1);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(app->errors().empty()) << app->errors().front();

  auto& waves = get<soldiers_waves>(level_path());
  // Each mode has ten layouts, and only the chosen one may be on.
  for (int other = 1; other <= 10; ++other)
    EXPECT_EQ(object("Levels/Level" + std::to_string(other))->active_self(), other == level);
  EXPECT_EQ(lh::i_totSoldier, waves.no_of_soldiers);
  EXPECT_EQ(text("Canvas/t_soldierText"), std::to_string(waves.no_of_soldiers));
  // If the soldiers placed and the number announced differed, the count could not reach zero
  // exactly when the last soldier falls.
  int placed = 0;
  // The waves have not been released yet, so the search is told to take in inactive objects.
  for (auto& wave : waves.soldier_waves)
    placed += static_cast<int>(wave->get_components_in_children<EnemyDamage>(true).size());
  if (auto* squad = object(content_path() + "/Squad"))
    placed += static_cast<int>(squad->get_components_in_children<EnemyDamage>(true).size());
  EXPECT_EQ(placed, waves.no_of_soldiers) << "the soldier count matches the soldiers placed";

  // The briefing takes 0.1 s per character, so a text of 40 characters is given 4.2 s before OK is
  // expected.
  run_for(0.1 * static_cast<double>(waves.str.size()) + 0.2);
  ASSERT_TRUE(active("Canvas/InstructionPanel/OK"));
  press("Canvas/InstructionPanel/OK");
  run_frames(1);
  ASSERT_TRUE(active(content_path()));

  // Every soldier of every wave falls to a head shot as his wave comes in.
  for (auto& wave : waves.soldier_waves) {
    // A wave comes in only after the kills before it have been counted, so it is given up to ten
    // frames to appear.
    for (int frame = 0; frame < 10 && !wave->active_in_hierarchy(); ++frame) run_frames(1);
    ASSERT_TRUE(wave->active_in_hierarchy()) << wave->path() << " was never released";
    kill_all(*wave);
  }
  // Only the supply tent's level is won by the kills alone; a zone, a character, drums or bombs
  // keep the others open.
  if (has(content_path() + "/Objective") && !has(objective_path("SupplyTent"))) {
    EXPECT_FALSE(lh::is_complete) << "the soldiers alone do not end a level with an objective";
  }
  complete_objective();
  EXPECT_EQ(lh::i_totSoldier, 0);
  EXPECT_TRUE(lh::is_complete);
  // The result scene follows the completed mission after a delay of about three seconds.
  run_for(3.1);
  ASSERT_EQ(app->scenes().active_scene_name(), "level_end");
  EXPECT_TRUE(active("Canvas/LevelComplete"));
  // For example, 10 soldiers who all fall to head shots and a level score of 100 pay 200 + 100 +
  // 100 = 400, which takes the cash from 1000 to 1400. The counters are static and can still be
  // read after the mission scene has gone.
  const int reward = 20 * lh::i_tot_headShot + 10 * lh::i_TotalLevelSoldires + lh::i_score;
  EXPECT_EQ(lh::i_tot_headShot, lh::i_TotalLevelSoldires);
  EXPECT_EQ(text("Canvas/LevelComplete/t_totalLevelScore"), std::to_string(reward));
  EXPECT_EQ(prefs().get(keys::TotalCash), 1000 + reward);
  EXPECT_TRUE(app->errors().empty());
}

std::vector<ShippedLevel> all_levels() {
  std::vector<ShippedLevel> levels;
  for (int mode = 1; mode <= 2; ++mode)
    for (int level = 1; level <= 10; ++level) levels.push_back({mode, level});
  return levels;
}
// The test framework accepts only letters, digits and underscores in these names, and each must be
// unique, as in "Mode1Level10".
INSTANTIATE_TEST_SUITE_P(Scenes, ShippedMission, ::testing::ValuesIn(all_levels()), [](const auto& info) {
  return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level);
});

class ShippedScenes : public fl::testing::AppTest {};

TEST_F(ShippedScenes, LevelsGrowHarderWithMoreSoldiersAndNoFewerWaves) {
  for (int mode = 1; mode <= 2; ++mode) {
    // One start per mode is enough: all ten layouts are in the same scene and can be read while
    // switched off.
    prefs().set(keys::SelectLevel, 1);
    start("Mode" + std::to_string(mode));
    int soldiers = 0;
    size_t wave_count = 0;
    for (int level = 1; level <= 10; ++level) {
      auto& waves = get<soldiers_waves>("Levels/Level" + std::to_string(level));
      // Starting from 0, this also demands at least one soldier in level 1. Soldiers must increase
      // strictly, while the number of waves may stay the same.
      EXPECT_GT(waves.no_of_soldiers, soldiers) << "mode " << mode << " level " << level;
      EXPECT_GE(waves.soldier_waves.size(), wave_count) << "mode " << mode << " level " << level;
      soldiers = waves.no_of_soldiers;
      wave_count = waves.soldier_waves.size();
    }
    // After the loop wave_count belongs to level 10, so the last level has to have more than one
    // wave.
    EXPECT_GT(wave_count, 1u);
  }
}

}  // namespace
}  // namespace mission_test
