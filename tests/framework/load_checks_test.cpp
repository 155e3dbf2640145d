/*
 * Checks that a scene with a wrongly set up component is refused at start, with an error that
 * names the component and what is wrong. Each case is a tiny scene and a piece of the message
 * expected from it.
 */
#include <gtest/gtest.h>

#include "support/app_test.h"

namespace fw {
namespace {

struct BrokenCase {
  // A short label that also becomes the test's name.
  const char* what;
  const char* scene;
  const char* error;
};

class LoadCheckTest : public fl::testing::AppTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(LoadCheckTest, ASceneWithAnUnsoundFrameworkPartIsRefused) {
  add_scene("Broken", GetParam().scene);
  try {
    start("Broken");
    // Records the failure and returns from the test, so the handler below does not take it for the
    // expected error.
    FAIL() << "the scene was accepted";
  } catch (const std::exception& e) {
    // The case gives only part of the message, so text around it may change freely.
    EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
  }
}

// Each scene has a single fault. The flat player, for one, has a height of 0.6, less than twice
// its radius of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Parts, LoadCheckTest,
    ::testing::Values(
        BrokenCase{"short weapon list",
                   R"({"objects": [{"name": "W", "components": [{"type": "WeaponList", "slots": ["W/G"]}],
                       "children": [{"name": "G", "components": [{"type": "Weapon"}]}]}]})",
                   R"(object "W": component WeaponList: slots: expected 14 weapon slots, got 1)"},
        BrokenCase{"unknown key",
                   R"({"objects": [{"name": "B", "components": [{"type": "TouchButton", "key": "Jump"}]}]})",
                   R"(component TouchButton: key: no key named "Jump")"},
        BrokenCase{"fader without image", R"({"objects": [{"name": "F", "components": [{"type": "ScreenFader"}]}]})",
                   "component ScreenFader: fade_object: must name an object with Image"},
        BrokenCase{
            "flat player",
            R"({"objects": [{"name": "P", "components": [{"type": "PlayerController", "radius": 0.5, "height": 0.6}]}]})",
            "component PlayerController: radius 0.5 and height 0.6"},
        BrokenCase{"mine of no size", R"({"objects": [{"name": "M", "components": [{"type": "Mine", "radius": 0}]}]})",
                   "component Mine: radius: expected a number above 0"}),
    [](const auto& info) {
      // Test names may not hold spaces, so "short weapon list" becomes "short_weapon_list".
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

}  // namespace
}  // namespace fw
