#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"
#include "framework/level_geometry.h"
#include "framework/player_controller.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace fw {
namespace {

struct LevelCase {
  int mode, level;
};
class ShippedLevelNavigationTest : public fl::testing::AppTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ShippedLevelNavigationTest, TheMeshBuildsAndLeadsFromThePlayerToTheFirstSoldier) {
  auto [mode, level] = GetParam();
  prefs().set(keys::SelectMode, mode);
  prefs().set(keys::SelectLevel, level);
  start("Mode" + std::to_string(mode));
  run_frames(1);
  auto mesh = fl::NavMesh::build(level_geometry(app->scenes()));
  EXPECT_GT(mesh->polygon_count(), 0);
  fl::Vec3 player = PlayerController::current()->transform().position();
  fl::Vec3 soldier =
      object(fmt::format("LevelContent/Level{}Content/Wave0/Soldier1", level))->transform.position();
  auto path = mesh->find_path(player, soldier);
  ASSERT_GE(path.size(), 2u);
  EXPECT_LT(fl::distance(path.back(), soldier), 1.5f);
}

std::vector<LevelCase> shipped_levels() {
  std::vector<LevelCase> out;
  for (int mode : {1, 2})
    for (int level = 1; level <= 10; ++level) out.push_back({mode, level});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelNavigationTest, ::testing::ValuesIn(shipped_levels()),
                         [](const auto& info) { return fmt::format("Mode{}Level{}", info.param.mode, info.param.level); });

}  // namespace
}  // namespace fw
