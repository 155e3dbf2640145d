// The shipped art: every model loads with materials that exist, every texture decodes, every
// model and picture a shipped scene names is there, and the characters' clips move their
// skeletons as their names say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/material_library.h"
#include "engine/render/model.h"
#include "engine/render/sdl/png_file.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(FIRELINE_SOURCE_DIR) / "assets";

std::vector<fs::path> files_under(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> out;
  if (fs::is_directory(dir))
    for (auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().extension() == extension) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ShippedAssets, EveryModelLoadsWithItsMaterials) {
  MaterialLibrary materials(kAssets / "materials", kAssets / "textures");
  for (auto& file : files_under(kAssets / "models", ".glb")) {
    SCOPED_TRACE(file.string());
    try {
      auto model = load_model(file);
      size_t primitives = 0;
      for (auto& mesh : model->meshes)
        for (auto& p : mesh) {
          ++primitives;
          EXPECT_NO_THROW(materials.get(p.material)) << "material " << p.material;
          EXPECT_FALSE(p.indices.empty());
        }
      EXPECT_GT(primitives, 0u) << "nothing to draw";
    } catch (const ModelError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(ShippedAssets, EveryTextureDecodesAtASizeThatMipmaps) {
  for (auto& file : files_under(kAssets / "textures", ".png")) {
    SCOPED_TRACE(file.string());
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(read_png(file, img, error)) << error;
    auto power_of_two = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    EXPECT_TRUE(power_of_two(img.width) && power_of_two(img.height)) << img.width << "×" << img.height;
    EXPECT_LE(std::max(img.width, img.height), 1024);
  }
}

// A picture or model a scene names but nobody made only shows at run time as a plain box.
void named_files(const nlohmann::json& j, std::vector<fs::path>& out) {
  if (j.is_object()) {
    if (j.contains("picture") && j["picture"].is_string()) out.push_back(kAssets / (j["picture"].get<std::string>() + ".png"));
    if (j.contains("model") && j["model"].is_string()) out.push_back(kAssets / "models" / (j["model"].get<std::string>() + ".glb"));
  }
  if (j.is_structured())
    for (const auto& child : j) named_files(child, out);
}

TEST(ShippedAssets, EveryModelAndPictureTheScenesNameIsThere) {
  std::vector<fs::path> named;
  for (auto& scene : files_under(fs::path(FIRELINE_SOURCE_DIR) / "scenes", ".json"))
    named_files(nlohmann::json::parse(std::ifstream(scene)), named);
  ASSERT_FALSE(named.empty());
  for (auto& file : named) EXPECT_TRUE(fs::is_regular_file(file)) << file;
}

// The head stands at a man's height in the rest pose, and lies near the ground once the fall ends.
TEST(ShippedAssets, CharactersFallWhenTheyDie) {
  for (auto& file : files_under(kAssets / "models" / "people", ".glb")) {
    SCOPED_TRACE(file.string());
    auto model = load_model(file);
    int head = model->node("head");
    ASSERT_GE(head, 0);
    const AnimationClip* die = model->clip("die");
    ASSERT_TRUE(die);
    auto head_height = [&](const Pose& pose) { return model->node_matrices(pose)[head].transform_point({0, 0, 0}).y; };
    EXPECT_GT(head_height(model->rest_pose()), 1.4f);
    Pose fallen = model->rest_pose();
    model->sample(*die, die->duration, false, fallen);
    EXPECT_LT(head_height(fallen), 0.6f);
    for (const char* clip : {"idle", "walk", "run", "aim", "fire", "hit"}) EXPECT_TRUE(model->clip(clip)) << clip;
  }
}

// Who cowers under fire has the clip for it, and it ends lower than he stands.
TEST(ShippedAssets, VillagersAndTheHostageCanCower) {
  for (const char* name : {"villager", "villager_tan", "hostage"}) {
    SCOPED_TRACE(name);
    auto model = load_model(kAssets / "models" / "people" / (std::string(name) + ".glb"));
    const AnimationClip* cower = model->clip("cower");
    ASSERT_TRUE(cower);
    int head = model->node("head");
    auto head_height = [&](const AnimationClip& clip) {
      Pose pose = model->rest_pose();
      model->sample(clip, 0.5f, true, pose);
      return model->node_matrices(pose)[head].transform_point({0, 0, 0}).y;
    };
    EXPECT_LT(head_height(*cower), head_height(*model->clip("idle")) - 0.1f);
  }
}

}  // namespace
}  // namespace fl
