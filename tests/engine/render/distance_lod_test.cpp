// The distance LOD: every outfit file carries a lighter copy of its mesh, drawn in its place only
// where the object looks far away through the camera's lens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/distance_lod.h"
#include "engine/render/model.h"

namespace fl {
namespace {

size_t triangles(const Model& model, int node) {
  size_t n = 0;
  for (auto& p : model.meshes[static_cast<size_t>(model.nodes[static_cast<size_t>(node)].mesh)]) n += p.indices.size() / 3;
  return n;
}

TEST(DistanceLod, EveryOutfitCarriesALighterCopyOfItsMesh) {
  for (const char* outfit : {"soldier", "soldier_beret", "soldier_cap", "villager", "villager_tan", "hostage", "pilot"}) {
    auto model = ModelLibrary::shipped().get(std::string("people/") + outfit);
    int near = model->node(outfit), far = model->node(std::string(outfit) + "_far");
    ASSERT_GE(near, 0) << outfit;
    ASSERT_GE(far, 0) << outfit;
    EXPECT_EQ(model->nodes[static_cast<size_t>(near)].far_copy, far) << outfit;
    EXPECT_TRUE(model->nodes[static_cast<size_t>(far)].is_far_copy) << outfit;
    EXPECT_TRUE(model->nodes[static_cast<size_t>(far)].skinned) << outfit;
    EXPECT_LT(triangles(*model, far) * 2, triangles(*model, near)) << outfit;
  }
  auto house = ModelLibrary::shipped().get("house_two");
  for (const ModelNode& node : house->nodes) {
    EXPECT_EQ(node.far_copy, -1) << node.name;
    EXPECT_FALSE(node.is_far_copy) << node.name;
  }
}

TEST(DistanceLod, TheCopyStandsInForItsPartnerOnlyFarAway) {
  ModelNode plain, partner, copy;
  partner.far_copy = 2;
  copy.is_far_copy = true;
  EXPECT_TRUE(drawn_at(plain, false));
  EXPECT_TRUE(drawn_at(plain, true));
  EXPECT_TRUE(drawn_at(partner, false));
  EXPECT_FALSE(drawn_at(partner, true));
  EXPECT_FALSE(drawn_at(copy, false));
  EXPECT_TRUE(drawn_at(copy, true));
  // A narrower view shows things larger, as if nearer: a 4x scope brings 40 m to about 10.
  struct Case {
    float view_degrees, metres, seen;
  };
  for (const Case& c : {Case{60, 20, 20}, Case{60, 40, 40}, Case{15, 40, 40 * std::tan(0.1309f) / std::tan(0.5236f)},
                        Case{90, 10, 10 * 1.0f / std::tan(0.5236f)}})
    EXPECT_NEAR(seen_distance({1, 2, 3}, c.view_degrees, Vec3{1, 2, 3 + c.metres}), c.seen, 0.01f) << c.view_degrees;
}

}  // namespace
}  // namespace fl
