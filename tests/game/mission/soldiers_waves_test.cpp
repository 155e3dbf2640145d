/*
 * Checks how a mission starts and advances by building scenes from short level descriptions and
 * running frames on them. The frame tests call start_mission, then mix kills, elapsed time or
 * pauses with reads of counters, texts and active flags. The lh counters are shared state that
 * outlives a mission, so a test can set one beforehand to prove that the start overwrites it. The
 * load tests take another path: they hand scene JSON to the library's build and expect either a
 * SceneError or no throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/data/scene_library.h"
#include "game/mission/play_ui.h"
#include "game/objects/tank_movement.h"
#include "mission_fixture.h"

namespace mission_test {
namespace {

struct WaveStep {
  int kills_before;  // soldiers killed just before the frame
  int released;      // waves released after the frame
};
struct WaveCase {
  std::string name;
  int soldiers;
  std::vector<int> next_wave;
  std::vector<WaveStep> steps;
  friend void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.name; }
};

class WaveRelease : public MissionTest, public ::testing::WithParamInterface<WaveCase> {
 protected:
  // Counts the active waves and checks that they form an unbroken run from index 0. With waves 0
  // and 2 on, n is 1 when w reaches 2, so the expectation fails even though the count of 2 might
  // match.
  int released(size_t waves) {
    int n = 0;
    for (size_t w = 0; w < waves; ++w) {
      bool on = object("Data1/Wave" + std::to_string(w))->active_self();
      if (!on) continue;
      EXPECT_EQ(static_cast<int>(w), n) << "waves are released in index order";
      ++n;
    }
    return n;
  }
};

// The kills land before the frame, so each step shows what a single frame does with the soldiers
// then left.
TEST_P(WaveRelease, OneWavePerFrameInIndexOrderOnceTheThresholdIsMet) {
  const WaveCase& c = GetParam();
  start_mission({{.soldiers = c.soldiers, .next_wave = c.next_wave}});
  for (size_t i = 0; i < c.steps.size(); ++i) {
    kill(c.steps[i].kills_before);
    run_frames(1);
    EXPECT_EQ(released(c.next_wave.size()), c.steps[i].released) << "after step " << i;
  }
}

// A threshold is met when the soldiers left are equal to it or fewer. In the first case 20
// soldiers meet 20 at once, 7 kills leave 13 and miss 12, and one more kill leaves 12 and releases
// the second wave. In the third case wave 1 meets its 10 from the start but waits until 5 kills
// let wave 0 out, then follows a frame later.
INSTANTIATE_TEST_SUITE_P(
    Waves, WaveRelease,
    ::testing::Values(
        WaveCase{
            "ThresholdsFallWithTheSoldiersLeft", 20, {20, 12, 5}, {{0, 1}, {7, 1}, {1, 2}, {0, 2}, {6, 2}, {1, 3}}},
        WaveCase{"TwoMetThresholdsTakeTwoFrames", 10, {10, 10, 3}, {{0, 1}, {0, 2}, {0, 2}}},
        WaveCase{"ALaterWaveWaitsForEveryEarlierOne", 10, {5, 10}, {{0, 0}, {0, 0}, {5, 1}, {0, 2}}},
        WaveCase{"NoSoldiersReleasesEveryWaveFromTheFirstFrame", 0, {0, 0, 5}, {{0, 1}, {0, 2}, {0, 3}, {0, 3}}},
        WaveCase{"KillsPastEveryThresholdStillGoOneAtATime", 9, {9, 6, 3}, {{0, 1}, {9, 2}, {0, 3}, {0, 3}}}),
    [](const auto& info) { return info.param.name; });

// The two levels hold different numbers, so reading 12 and 250 proves that the second one was
// loaded. The log line prints the last argument of start_mission before the one ahead of it.
TEST_F(MissionTest, StartLoadsTheCountersWritesTheCounterAndLogsModeAndLevel) {
  start_mission({{.soldiers = 4}, {.soldiers = 12, .score = 250, .next_wave = {12}}}, 2, 1);
  run_frames(1);
  EXPECT_EQ(lh::i_totSoldier, 12);
  EXPECT_EQ(lh::i_TotalLevelSoldires, 12);
  EXPECT_EQ(lh::i_score, 250);
  EXPECT_EQ(text("Canvas/t_soldierText"), "12");
  EXPECT_TRUE(fl::log().contains("Level And Mode : 1  2"));
}

struct DrumCase {
  bool drums;
  int drum_count;
  int expected;
  friend void PrintTo(const DrumCase& c, std::ostream* os) {
    *os << "drums " << c.drums << ", i_drum " << c.drum_count;
  }
};
class DrumCount : public MissionTest, public ::testing::WithParamInterface<DrumCase> {};

TEST_P(DrumCount, DrumsCountOnlyWhenTheLevelHasADrumObjective) {
  lh::i_totDrum = 7;  // whatever the last mission left
  start_mission({{.drums = GetParam().drums, .drum_count = GetParam().drum_count}});
  run_frames(1);
  EXPECT_EQ(lh::i_totDrum, GetParam().expected);
}
// The first case has drums in the content but no drum objective, so its 3 is ignored. The last
// expects 0 although the counter held 7 before the start, so the value must be written and not
// merely left alone.
INSTANTIATE_TEST_SUITE_P(Waves, DrumCount,
                         ::testing::Values(DrumCase{false, 3, 0}, DrumCase{true, 3, 3}, DrumCase{true, 0, 0}));

// Compares by straight-line distance, so a small error on several axes adds up against the one
// limit of 0.001.
void expect_near(const fl::Vec3& a, const fl::Vec3& b, const char* why = "") {
  EXPECT_LT(fl::distance(a, b), 1e-3f) << why << ": at " << a.x << ", " << a.y << ", " << a.z;
}

TEST_F(MissionTest, PlayerStandsOnTheStartSpotAndIsPutBackOnceWhenTheTankRideEnds) {
  start_mission({{}});
  run_frames(1);
  auto& player = object("Player")->transform;
  expect_near(player.position(), {3, 0, 4}, "start spot");
  EXPECT_NEAR(player.rotation().euler_degrees().y, 90, 0.01);

  // Moving the player away first makes a put-back visible; at the start spot it could not be told
  // from standing still.
  player.set_position({50, 0, 50});
  run_frames(3);
  expect_near(player.position(), {50, 0, 50}, "stays put while the ride goes on");
  TankMovement::is_stop = true;
  run_frames(1);
  expect_near(player.position(), {3, 0, 4}, "back on the start spot");
  // The test does not clear is_stop itself, so a put-back that only looked at the flag would pull
  // the player home again here.
  player.set_position({50, 0, 50});
  run_frames(3);
  expect_near(player.position(), {50, 0, 50}, "only once per mission");
}

TEST_F(MissionTest, TypewriterShowsACharacterEveryTenthSecondThenTheOkButton) {
  const std::string thirty = "Clear the village of soldiers.";
  ASSERT_EQ(thirty.size(), 30u);
  start_mission({{.text = thirty}});
  run_frames(1);
  EXPECT_EQ(text("Canvas/InstructionPanel/instruction_text"), "C") << "the first character shows at start";
  run_for(1.05);
  EXPECT_EQ(text("Canvas/InstructionPanel/instruction_text"), thirty.substr(0, 11));
  run_for(1.80);  // 2.85 s
  EXPECT_EQ(text("Canvas/InstructionPanel/instruction_text"), thirty.substr(0, 29));
  run_for(0.10);  // 2.95 s
  EXPECT_EQ(text("Canvas/InstructionPanel/instruction_text"), thirty);
  EXPECT_FALSE(active("Canvas/InstructionPanel/OK"));
  run_for(0.10);  // 3.05 s
  EXPECT_TRUE(active("Canvas/InstructionPanel/OK"));
}

// After 0.35 s there are 1 + 3 = 4 characters. The other nine would need only 0.9 s, so five
// seconds of pause would finish the text if it kept running. The 0.05 s already gathered towards
// the next tick may carry over, and the space counts as a character.
TEST_F(MissionTest, TypewriterStandsStillWhileTheGameIsPaused) {
  start_mission({{.text = "Hold the line"}});
  run_frames(1);
  run_for(0.35);
  const std::string shown = text("Canvas/InstructionPanel/instruction_text");
  EXPECT_EQ(shown, "Hold");
  playUI::Instance->pause();
  run_for(5);
  EXPECT_EQ(text("Canvas/InstructionPanel/instruction_text"), shown);
  playUI::Instance->resume();
  run_for(0.1);
  EXPECT_EQ(text("Canvas/InstructionPanel/instruction_text"), "Hold ");
}

// The accented letter takes two bytes in UTF-8, so two characters are three bytes here. Counting
// bytes would cut the letter in half.
TEST_F(MissionTest, TypewriterNeverSplitsACharacter) {
  start_mission({{.text = "Ménage"}});
  run_frames(1);
  run_for(0.15);
  EXPECT_EQ(text("Canvas/InstructionPanel/instruction_text"), "Mé");
}

struct BrokenMission {
  std::string name;
  std::function<void(json& objects)> breaks;
  std::string message;
  friend void PrintTo(const BrokenMission& c, std::ostream* os) { *os << c.name; }
};
class BrokenMissionScene : public MissionTest, public ::testing::WithParamInterface<BrokenMission> {};

// Returns a reference into the scene, so the caller's edit changes the JSON that is later loaded.
// It looks through top-level objects only, not children, and throws when nothing matches, so a
// renamed fixture object stops the test.
json& component(json& objects, const std::string& object, const std::string& type) {
  for (auto& o : objects)
    if (o["name"] == object)
      for (auto& c : o["components"])
        if (c["type"] == type) return c;
  throw std::runtime_error("fixture has no " + type + " on " + object);
}

TEST_P(BrokenMissionScene, IsRefusedOnLoadNamingTheObject) {
  json scene = json::parse(mission_scene({{.soldiers_per_wave = {1}}, {}}));
  GetParam().breaks(scene["objects"]);
  add_scene("Broken", scene.dump());
  try {
    app->scenes().library().build("Broken");
    FAIL() << "the broken scene loaded";
  } catch (const fl::SceneError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().message));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Waves, BrokenMissionScene,
    ::testing::Values(
        BrokenMission{"ElevenWaves",
                      [](json& o) {
                        auto& w = component(o, "Level1", "soldiers_waves");
                        // Ten more references join the one wave already there, and the thresholds
                        // grow to 11 as well, so the limit is broken while the two lists still
                        // match in length.
                        for (int i = 0; i < 10; ++i) w["soldier_waves"].push_back("Data1/Wave0");
                        w["next_wave"] = std::vector<int>(11, 0);
                      },
                      "object \"Level1\": component soldiers_waves: soldier_waves: 11 waves, at most 10"},
        BrokenMission{"AWaveWithoutThreshold",
                      [](json& o) { component(o, "Level2", "soldiers_waves")["next_wave"] = json::array(); },
                      "object \"Level2\": component soldiers_waves: next_wave: 0 thresholds for 1 waves"},
        BrokenMission{
            "SoldierWithoutHealthBar",
            [](json& o) {
              // The soldier is a grandchild of Data1, out of reach of component(), so the path is
              // walked by hand. It relies on EnemyDamage being the soldier's first component.
              for (auto& data : o)
                if (data["name"] == "Data1") data["children"][0]["children"][0]["components"][0].erase("slid");
            },
            "object \"Data1/Wave0/Soldier0\": component EnemyDamage: slid: the enemy's health bar slider must be set"},
        BrokenMission{"LevelWithoutContent",
                      [](json& o) { component(o, "Setup", "level_handeling")["mode_data"] = json::array({"Data1"}); },
                      "object \"Setup\": component level_handeling: mode_data: 1 entries for 2 levels in mode_level"}),
    [](const auto& info) { return info.param.name; });

TEST_F(MissionTest, TenWavesAreAllowed) {
  // Ten is the largest count accepted; the ElevenWaves case covers the first one refused.
  add_scene("Ten", mission_scene({{.next_wave = std::vector<int>(10, 0)}}));
  EXPECT_NO_THROW(app->scenes().library().build("Ten"));
}

}  // namespace
}  // namespace mission_test
