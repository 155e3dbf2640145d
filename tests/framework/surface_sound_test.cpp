// What surfaces sound like: told from their looks, and every one of them with its footsteps,
// impacts and spent cases shipped.
#include "framework/surface_sound.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "support/app_test.h"

namespace fw {
namespace {

using SurfaceSoundTest = fl::testing::AppTest;

// Rewrites the material and model names of one renderer case by case and reads the surface back
// after each change.
TEST_F(SurfaceSoundTest, ALookTellsItsSurface) {
  add_scene("s", R"({"objects": [
    {"name": "Thing", "components": [{"type": "MeshRenderer", "mesh": "box"}], "children": [{"name": "Part"}]},
    {"name": "Man", "tag": "Flesh"}
  ]})");
  start("s");
  struct Case {
    const char* material;
    const char* model;
    // Empty when neither name tells of a known surface.
    std::optional<SoundSurface> expected;
  } cases[] = {
      {"ground_grass", "", SoundSurface::dirt},
      {"ground_gravel_burnt", "", SoundSurface::dirt},
      {"ground_concrete", "", SoundSurface::concrete},
      {"plaster_white", "", SoundSurface::concrete},
      {"wood_planks", "", SoundSurface::wood},
      {"metal_sand", "", SoundSurface::metal},  // metal, though it names sand too
      {"", "container", SoundSurface::metal},
      {"", "barn", SoundSurface::wood},
      {"", "house_two", SoundSurface::concrete},
      {"hazard_stripes", "", std::nullopt},
      {"", "", std::nullopt},
  };
  auto& look = get<fl::MeshRenderer>("Thing");
  for (const Case& c : cases) {
    // Both names are set on each pass, so nothing of the case before can decide the answer.
    look.material = c.material;
    look.model = c.model;
    EXPECT_EQ(sound_surface_of(*object("Thing")), c.expected) << c.material << c.model;
    // The part has no renderer of its own, so its answer has to come from further up the tree.
    EXPECT_EQ(sound_surface_of(*object("Thing/Part")), c.expected) << "a part sounds as its parent looks";
  }
  // With no renderer on the man, his tag is what tells the surface.
  EXPECT_EQ(sound_surface_of(*object("Man")), SoundSurface::body);
}

TEST_F(SurfaceSoundTest, EverySurfaceHasItsSounds) {
  // The body surface is left out here because just its impact sound is asked for, below.
  for (SoundSurface s : {SoundSurface::dirt, SoundSurface::concrete, SoundSurface::wood, SoundSurface::metal}) {
    for (const char* kind : {"footstep_", "impact_", "casing_"}) {
      std::string name = kind + std::string(surface_name(s));
      // A missing sound counts as zero takes, so the check fails with the sound's name instead of
      // reading through null.
      EXPECT_GE(app->audio().sound(name) ? app->audio().sound(name)->takes.size() : 0, 3u) << name;
    }
  }
  EXPECT_GE(app->audio().sound("impact_body")->takes.size(), 3u);
}

}  // namespace
}  // namespace fw
