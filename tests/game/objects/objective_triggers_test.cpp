/*
 * Moves a player, or a soldier, into trigger zones and checks which mission objective each zone
 * fulfils or loses. Every frame is one physics step, so the tests count frames to count trigger
 * calls: the first step in a zone is the entry and each later one a stay. The flow is go() to a
 * zone, step() for the calls wanted, then reads of the static mission counters, the progress image
 * and the active scene. Wins and the bomb sequence finish on timers, so those tests keep stepping
 * after the objective is met.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/mission/level_handling.h"
#include "game/objects/diffuse_bomb.h"
#include "game/objects/hostage_save.h"
#include "game/objects/player_enter.h"
#include "game/objects/soldier_enter.h"
#include "support/app_test.h"

namespace {

using n_level_handeling::level_handeling;

constexpr double kStep = 0.02;  // one frame = one physics step in these tests

// A player with a capsule, two bomb spots, a defuse zone, a hostage zone, a character to reach and
// a guarded zone, spread out along x so the player is in one at a time.
constexpr const char* kZones = R"({"objects": [
  {"name": "Player", "tag": "Player", "layer": 11, "position": [-50, 0, 0], "components": [
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
    {"type": "player_enter", "l1_camera": "BombCam", "m1liSolder": "Soldiers"}]},
  {"name": "img_fill", "components": [{"type": "Image", "fill": "horizontal"}]},
  {"name": "BombCam", "components": [{"type": "Camera", "enabled": false}]},
  {"name": "Soldiers", "active": false},
  {"name": "Spot1", "tag": "tank_bomb", "position": [0, 0, 0], "components": [
    {"type": "CapsuleCollider", "is_trigger": true, "radius": 1, "height": 2}, {"type": "MeshRenderer"}],
   "children": [{"name": "Marker", "components": [{"type": "MapMarker"}]}]},
  {"name": "Spot2", "tag": "tank_bomb", "position": [10, 0, 0], "components": [
    {"type": "CapsuleCollider", "is_trigger": true, "radius": 1, "height": 2}, {"type": "MeshRenderer"}]},
  {"name": "Defuse", "position": [20, 0, 0], "components": [
    {"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 2]}, {"type": "diffuse_bomb"}]},
  {"name": "Hostage", "position": [30, 0, 0], "components": [
    {"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 2]}, {"type": "hostage_save"}]},
  {"name": "Friend", "tag": "char_save", "position": [40, 0, 0], "components": [
    {"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 2]}]},
  {"name": "Guarded", "position": [60, 0, 0], "components": [
    {"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 2]}, {"type": "soldier_enter"}]},
  {"name": "Intruder", "tag": "Flesh", "layer": 13, "position": [60, 0, 10], "components": [
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}]}
]})";

class ObjectiveTriggersTest : public fl::testing::AppTest {
 protected:
  // The first step runs with the player at x = -50, outside every zone, so a later go() counts as
  // a fresh entry.
  void SetUp() override {
    add_scene("zones", kZones);
    add_scene("level_end", R"({"objects": []})");
    start("zones");
    step(1);
  }
  void step(int n) {
    for (int i = 0; i < n; ++i) app->run_frame(kStep);
  }
  // Only sets the position; the trigger reacts in the next step(). The zone must still exist,
  // since its position is read here.
  void go(const std::string& where, float dz = 0) {
    fl::Vec3 p = object(where)->transform.position();
    object("Player")->transform.set_position({p.x, p.y, p.z + dz});
  }
  void leave() { object("Player")->transform.set_position({-50, 0, 0}); }
  float fill() { return get<fl::Image>("img_fill").fill_amount(); }
  player_enter& planter() { return get<player_enter>("Player"); }
};

// The entry itself does not count, so 150 steps give 149 stays and a fill of 149 / 150. Leaving
// clears both the counter and the image, so visits cannot be added together.
TEST_F(ObjectiveTriggersTest, PlantingNeedsAnUnbrokenStayAndRestartsOnLeave) {
  go("Spot1");
  step(1 + 149);  // the enter step, then 149 stays
  EXPECT_FLOAT_EQ(planter().stay_coutner, 149);
  EXPECT_FLOAT_EQ(fill(), 149.0f / 150);
  leave();
  step(1);
  EXPECT_FLOAT_EQ(planter().stay_coutner, 0);
  EXPECT_FLOAT_EQ(fill(), 0);
  go("Spot1");
  step(1 + 10);
  EXPECT_FLOAT_EQ(planter().stay_coutner, 10) << "the next visit starts from 0";
}

// One stay more than the test above completes the plant and resets the fill. The spot loses its
// collider, so it cannot be planted twice. An empty scheduler shows that the first bomb starts no
// timers.
TEST_F(ObjectiveTriggersTest, TheHundredAndFiftiethStayPlantsTheBombWithoutTheSequence) {
  go("Spot1");
  step(1 + 150);
  EXPECT_EQ(planter().counter, 1);
  EXPECT_FLOAT_EQ(fill(), 0);
  EXPECT_FALSE(get<fl::MeshRenderer>("Spot1").enabled());
  EXPECT_FALSE(get<fl::CapsuleCollider>("Spot1").enabled());
  EXPECT_EQ(object("Spot1/Marker"), nullptr) << "the minimap marker goes";
  EXPECT_EQ(app->scheduler().pending(), 0u);
}

// The timers count from the second plant: camera at 5 s, explosions at 8 s, camera off and
// soldiers on at 13 s. Each is checked shortly before it is due and again once it should have run.
TEST_F(ObjectiveTriggersTest, SecondBombRunsTheCameraSequenceInGameTimeHeldByPause) {
  // A count above zero shows that the final 0 is written by the sequence.
  level_handeling::i_totDrum = 4;
  go("Spot1");
  step(1 + 150);
  go("Spot2");
  step(1 + 150);
  ASSERT_EQ(planter().counter, 2);
  auto& cam = get<fl::Camera>("BombCam");
  step(static_cast<int>(4.9 / kStep));
  EXPECT_FALSE(cam.enabled());
  step(static_cast<int>(0.2 / kStep));
  EXPECT_TRUE(cam.enabled()) << "camera on at +5 s";

  // About 2.9 s remain before the bombs go off, so a timer that ignored the pause would fire well
  // within these ten seconds.
  app->clock().set_game_speed(0);
  step(500);  // ten seconds of pause change nothing
  EXPECT_FALSE(level_handeling::is_bomb_placed);
  app->clock().set_game_speed(1);

  step(static_cast<int>(2.7 / kStep));
  EXPECT_FALSE(level_handeling::is_bomb_placed);
  step(static_cast<int>(0.2 / kStep));
  EXPECT_TRUE(level_handeling::is_bomb_placed) << "bombs go off at +8 s";
  step(static_cast<int>(4.9 / kStep));
  EXPECT_FALSE(active("Soldiers"));
  step(static_cast<int>(0.2 / kStep));
  EXPECT_FALSE(cam.enabled());
  EXPECT_TRUE(active("Soldiers"));
  EXPECT_EQ(level_handeling::i_totDrum, 0) << "camera off, soldiers on and no drums left at +13 s";
}

// Stays made while a soldier lives add nothing to the counter, so the 50 early ones do not shorten
// the 501 needed afterwards. The player never leaves the zone, which shows that no new entry is
// required.
TEST_F(ObjectiveTriggersTest, DefusingCountsOnlyOnceEverySoldierIsDead) {
  level_handeling::i_totSoldier = 1;
  go("Defuse");
  step(1 + 50);
  EXPECT_FLOAT_EQ(fill(), 1.0f) << "the fill was never touched";
  EXPECT_FLOAT_EQ(get<diffuse_bomb>("Defuse").counter, 0);
  level_handeling::i_totSoldier = 0;
  step(500);
  EXPECT_FLOAT_EQ(fill(), 1.0f);
  EXPECT_FALSE(level_handeling::is_complete);
  step(1);
  EXPECT_TRUE(level_handeling::is_complete) << "won at the 501st stay";
  EXPECT_FALSE(get<fl::Image>("img_fill").enabled());
  // The win is flagged at once but the scene changes about 2 s later, so it is checked at 1.9 s
  // and again at 2.1 s.
  step(static_cast<int>(1.9 / kStep));
  EXPECT_EQ(app->scenes().active_scene_name(), "zones");
  step(static_cast<int>(0.2 / kStep));
  EXPECT_EQ(app->scenes().active_scene_name(), "level_end");
}

// The soldier count is looked at on entry only, unlike defusing, which looks again on each stay.
TEST_F(ObjectiveTriggersTest, HostageEntryWhileSoldiersLiveIsIgnoredUntilTheNextEntry) {
  level_handeling::i_totSoldier = 2;
  go("Hostage");
  step(5);
  level_handeling::i_totSoldier = 0;
  step(5);
  EXPECT_FALSE(level_handeling::is_complete) << "staying inside after the last kill does nothing";
  leave();
  // This step lets the exit register; without it the player would seem never to have left.
  step(1);
  go("Hostage");
  step(1);
  EXPECT_TRUE(level_handeling::is_complete);
  step(static_cast<int>(2.1 / kStep));
  EXPECT_EQ(app->scenes().active_scene_name(), "level_end");
}

// Five soldiers are still alive, so this win cannot come from the kill count.
TEST_F(ObjectiveTriggersTest, ReachingTheCharacterWinsWhateverIsLeft) {
  level_handeling::i_totSoldier = 5;
  go("Friend");
  step(1);
  EXPECT_TRUE(level_handeling::is_complete);
  step(static_cast<int>(2.1 / kStep));
  EXPECT_EQ(app->scenes().active_scene_name(), "level_end");
}

// The intruder starts 10 units away on z, outside the 2-unit box. A loss leaves is_complete false
// and changes the scene on the very next step, without the 2 s wait of a win.
TEST_F(ObjectiveTriggersTest, ASoldierInTheGuardedZoneLosesAtOnce) {
  object("Intruder")->transform.set_position({60, 0, 0});
  step(1);
  EXPECT_FALSE(level_handeling::is_complete);
  step(1);
  EXPECT_EQ(app->scenes().active_scene_name(), "level_end");
}

TEST_F(ObjectiveTriggersTest, PlantingWithoutAProgressImageStillWorks) {
  // The image goes before the player enters, so the entry and all 150 stays run without it and the
  // bomb must still be counted.
  object("img_fill")->destroy();
  go("Spot1");
  step(1 + 150);
  EXPECT_EQ(planter().counter, 1);
}

}  // namespace
