// A MeshCollider fits the mesh its object draws: a shot just over the top of what you see passes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/physics/physics_world.h"
#include "support/app_test.h"

namespace fl {
namespace {

class MeshColliderTest : public fl::testing::AppTest {};

TEST_F(MeshColliderTest, ItsTopIsTheDrawnMeshsTop) {
  struct Case {
    const char* mesh;
    float top;  // of the drawn unit mesh
  };
  for (Case c : {Case{"box", 0.5f}, Case{"sphere", 0.5f}, Case{"cylinder", 0.5f}, Case{"capsule", 1}, Case{"plane", 0}}) {
    SCOPED_TRACE(c.mesh);
    add_scene("shape", fmt::format(R"({{"objects": [{{"name": "Shape", "scale": [1, 2, 1], "components": [
      {{"type": "MeshRenderer", "mesh": "{}"}}, {{"type": "MeshCollider"}}]}}]}})", c.mesh));
    start("shape");
    run_frames(1);
    auto hit = app->physics().raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(10 - hit->distance, 2 * c.top, 0.03f);
  }
}

}  // namespace
}  // namespace fl
