// What the result screen says of the player's death, from what the game knows of the killing hit.
#include "framework/death_report.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/player_controller.h"
#include "soldier_test.h"

namespace fw {
namespace {

using Cause = DeathReport::Cause;
using Side = DeathReport::Side;

struct LineCase {
  DeathReport report;
  const char* line;
};
class DeathLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DeathLineTest, TheLineSaysWhereFromHowFarAndWhetherHeSawTheShooter) {
  EXPECT_EQ(death_line(GetParam().report), GetParam().line);
}
INSTANTIATE_TEST_SUITE_P(
    Reports, DeathLineTest,
    ::testing::Values(LineCase{{Cause::Shot, Side::Left, 32.4f, false, true, false},
                               "Shot from your left at 32 m by a soldier you had not seen"},
                      LineCase{{Cause::Shot, Side::Front, 11.6f, false, true, true},
                               "Shot from in front at 12 m by a soldier you had seen"},
                      LineCase{{Cause::Shot, Side::Behind, 5, true, true, false},
                               "Shot from behind and above at 5 m by a soldier you had not seen"},
                      LineCase{{Cause::Shot, Side::Right, 8, false, false, false}, "Shot from your right at 8 m"},
                      LineCase{{Cause::Explosion, Side::Front, 3.2f, false, false, false},
                               "Caught in an explosion 3 m away"},
                      LineCase{{}, ""}));

// The player faces +z; a soldier 12 m to his left, whom he never looks at, shoots him.
constexpr const char* kFlank = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [80, 1, 80], "center": [0, -0.5, 0]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Soldier", "template": "templates/soldier.json", "position": [-12, 0, 0], "rotation": [0, 90, 0],
   "override": {".": {"EnemyBrain": {"move_speed": 0, "spread": 0, "spread_per_metre": 0}}}}
]})";

class PlayerDeathReportTest : public testing::SoldierTest {};

TEST_F(PlayerDeathReportTest, ShotFromTheSideByASoldierHeNeverSawTheLineSaysSo) {
  begin(kFlank);
  player().set_hit_points(15);
  ASSERT_TRUE(run_until([&] { return player().dead(); }, 10));
  EXPECT_EQ(death_line(last_death()), "Shot from your left at 12 m by a soldier you had not seen");
  start("Soldiers");  // the next mission starts with nothing known
  run_frames(1);
  EXPECT_EQ(last_death().cause, Cause::None);
}

}  // namespace
}  // namespace fw
