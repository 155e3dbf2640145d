#include "editor/reference_choices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_library.h"

namespace fl::editor {
namespace {

bool has(const std::vector<std::string>& list, const std::string& path) {
  return std::find(list.begin(), list.end(), path) != list.end();
}

// The kinds come from the field descriptions themselves, so the lists follow the loader.
TEST(ReferenceChoicesTest, AFieldListsTheObjectsItMayNameInAMissionScene) {
  SceneLibrary library(std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes");
  const auto roots = library.build("Mode1");
  auto kind_of = [](const char* type, const char* field) {
    ReferenceKind k;
    const ComponentType* t = ComponentType::find(type);
    const FieldInfo* f = t ? t->field(field) : nullptr;
    EXPECT_TRUE(f && reference_kind(f->kind(), k)) << type << "." << field;
    return k;
  };
  const std::string bar = "LevelContent/Level1Content/Wave0/Soldier1/HealthBar", floor = "Map/Ground";

  const ReferenceKind slider = kind_of("EnemyDamage", "slid");
  EXPECT_FALSE(slider.list);
  auto choices = reference_choices(roots, slider);
  EXPECT_TRUE(has(choices, bar));
  EXPECT_FALSE(has(choices, floor));

  // A field of a base class takes the components derived from it: the player's guns.
  choices = reference_choices(roots, kind_of("Bullet_counter", "gun"));
  ASSERT_FALSE(choices.empty());
  for (auto& path : choices) EXPECT_TRUE(path.starts_with("Player/")) << path;

  const ReferenceKind waves = kind_of("soldiers_waves", "soldier_waves");
  EXPECT_TRUE(waves.list);
  choices = reference_choices(roots, waves);
  EXPECT_TRUE(has(choices, floor));
  EXPECT_TRUE(has(choices, "LevelContent/Level1Content/Wave0"));  // switched off until its level starts

  ReferenceKind none;
  EXPECT_FALSE(reference_kind(ComponentType::find("soldiers_waves")->field("i_score")->kind(), none));
}

}  // namespace
}  // namespace fl::editor
