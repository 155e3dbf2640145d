// What the windowed game shows of the UI, and its saved settings; no display needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "app/sdl/game_view.h"
#include "app/sdl/player_settings.h"
#include "engine/core/log.h"
#include "engine/ui/layout.h"
#include "support/app_test.h"

namespace fl::testing {
namespace {

TEST_F(AppTest, TheWindowedGameLeavesTheTouchControlsOutAndPutsTheMapInACorner) {
  // Seven objects in all. Fire, Stick and Gun each carry a different touch component, while Fire's
  // label has none of its own and can only disappear along with its parent. The map's own
  // rectangle is 400 by 400 in the opposite corner, so a layout that kept it would be noticed.
  add_scene("touch", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fire", "components": [{"type": "Image"}, {"type": "TouchButton", "key": "MouseLeft"}], "children": [
      {"name": "label", "components": [{"type": "Text", "text": "FIRE"}]}]},
    {"name": "Stick", "components": [{"type": "Image"}, {"type": "TouchStick"}]},
    {"name": "Gun", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "TouchOnly"}]},
    {"name": "Map", "components": [{"type": "UiRect", "anchor_min": [0, 0, 0], "anchor_max": [0, 0, 0], "offset_min": [0, 0, 0], "offset_max": [400, 400, 0]},
                                   {"type": "MapSystem"}]},
    {"name": "Pause", "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
  start("touch");
  auto shown = [&](const HudOptions& hud) {
    std::vector<std::string> paths;
    // Objects are compared by path and in layout order, so a missing, extra or reordered element
    // all fail the test.
    for (auto& e : game_layout(app->scenes(), 1280, 720, hud)) paths.push_back(e.object->path());
    return paths;
  };
  EXPECT_EQ(shown({}), (std::vector<std::string>{"Canvas", "Canvas/Map", "Canvas/Pause"}));
  EXPECT_EQ(shown({.minimap_shown = false}), (std::vector<std::string>{"Canvas", "Canvas/Pause"}));
  // The engine's layout of the same scene still has all seven, so the leaving out belongs to
  // game_layout and does not alter the scene.
  EXPECT_EQ(layout_ui(app->scenes(), 1280, 720).size(), 7u) << "the engine's layout keeps them";
  // The map goes small into the top right corner, whatever its own rectangle, at any height.
  for (float height : {720.0f, 1440.0f}) {
    // The width follows from the height at 16:9, giving 1280x720 and 2560x1440.
    auto elements = game_layout(app->scenes(), height * 16 / 9, height);
    auto map = std::find_if(elements.begin(), elements.end(), [](auto& e) { return e.object->name == "Map"; });
    ASSERT_NE(map, elements.end());
    // Margin and size are given for a height of 720 and grow with the window. At 720 the map's
    // right edge is at 1260, its top at 700 and its width 150; at 1440 the scale is 2, which gives
    // 2520, 1400 and 300. The y axis points up, so y1 is the top edge.
    float s = height / 720;
    EXPECT_FLOAT_EQ(map->rect.x1, height * 16 / 9 - 20 * s);
    EXPECT_FLOAT_EQ(map->rect.y1, height - 20 * s);
    EXPECT_FLOAT_EQ(map->rect.width(), 150 * s);
  }
}

using SettingsTest = AppTest;

// Writes a full set of settings to the test's store and loads them into a new object. The values
// must lie within the ranges and lists that load accepts, such as 85 in 70..120 or 144 among the
// frame caps, since load replaces others. A value equal to its default would prove nothing, as
// load gives that for a setting that was never saved.
TEST_F(SettingsTest, SavedSettingsComeBack) {
  PlayerSettings s;
  s.mouse_sensitivity = 2.5f;
  s.invert_look = true;
  s.field_of_view = 85;
  s.master_volume = 0.3f;
  s.music_volume = 0.2f, s.effects_volume = 0.6f, s.interface_volume = 0.1f;
  s.hrtf = 2;
  s.window_mode = 2;
  s.vsync = false;
  s.brightness = 1.25f;
  s.quality = 1;
  s.frame_cap = 144;
  s.mouse_smoothing = true;
  s.controller_sensitivity = 1.5f, s.controller_dead_zone = 0.3f;
  s.difficulty = 2;
  s.crosshair_style = 3, s.crosshair_color = 4, s.crosshair_size = 1.5f;
  s.show_fps = true;
  s.ui_scale = 1.25f, s.aim_mode = 1, s.run_mode = 1, s.marker_set = 1, s.captions = true;
  // One binding of each kind that is not a key: a mouse button, the wheel and none. The empty one
  // must be stored as such, because an action with nothing saved gets its default key back.
  s.bindings[5] = Binding::mouse(SDL_BUTTON_MIDDLE);
  s.bindings[9] = Binding::wheel(1);
  s.bindings[10] = Binding{};
  // A negative position is valid and has to survive as it is.
  s.window_width = 1600, s.window_height = 900, s.window_x = -20, s.window_y = 40;
  s.save(prefs());
  PlayerSettings back = PlayerSettings::load(prefs());
  EXPECT_EQ(back.quality, 1);
  EXPECT_FLOAT_EQ(back.mouse_sensitivity, 2.5f);
  EXPECT_TRUE(back.invert_look);
  EXPECT_FLOAT_EQ(back.field_of_view, 85);
  EXPECT_FLOAT_EQ(back.master_volume, 0.3f);
  EXPECT_FLOAT_EQ(back.music_volume, 0.2f);
  EXPECT_FLOAT_EQ(back.effects_volume, 0.6f);
  EXPECT_FLOAT_EQ(back.interface_volume, 0.1f);
  EXPECT_EQ(back.hrtf, 2);
  EXPECT_EQ(back.window_mode, 2);
  EXPECT_FALSE(back.vsync);
  EXPECT_FLOAT_EQ(back.brightness, 1.25f);
  EXPECT_EQ(back.frame_cap, 144);
  EXPECT_TRUE(back.mouse_smoothing);
  EXPECT_FLOAT_EQ(back.controller_sensitivity, 1.5f);
  EXPECT_FLOAT_EQ(back.controller_dead_zone, 0.3f);
  EXPECT_EQ(back.difficulty, 2);
  EXPECT_EQ(std::vector<int>({back.crosshair_style, back.crosshair_color}), std::vector<int>({3, 4}));
  EXPECT_FLOAT_EQ(back.crosshair_size, 1.5f);
  EXPECT_TRUE(back.show_fps);
  EXPECT_FLOAT_EQ(back.ui_scale, 1.25f);
  EXPECT_EQ(std::vector<int>({back.aim_mode, back.run_mode, back.marker_set}), std::vector<int>({1, 1, 1}));
  EXPECT_TRUE(back.captions);
  // Compares the whole set, so the actions left at their defaults are checked along with the three
  // changed ones.
  EXPECT_EQ(back.bindings, s.bindings) << "a mouse button, the wheel and no binding at all";
  // Bindings are stored as readable names, not numbers, so this text is part of the saved format.
  EXPECT_EQ(prefs().get(control_actions()[5].pref), "Mouse Middle");
  EXPECT_EQ(std::vector<int>({back.window_width, back.window_height, back.window_x, back.window_y}),
            std::vector<int>({1600, 900, -20, 40}));
}

// A fullscreen switch saved before there were window modes still starts fullscreen; a saved
// window mode wins over it.
TEST_F(SettingsTest, AnEarlierFullscreenSwitchIsKept) {
  // With only the old switch in the store, load turns it into window mode 1. The mode set next is
  // 2, a different value, so the result shows which of the two was used.
  prefs().set(settings_keys::SavedFullscreen, 1);
  EXPECT_EQ(PlayerSettings::load(prefs()).window_mode, 1);
  prefs().set(settings_keys::WindowMode, 2);
  EXPECT_EQ(PlayerSettings::load(prefs()).window_mode, 2);
}

// The field of view is the horizontal one whatever the window's shape: 90° across a square is 90°
// up and down, across 16:9 about 59°.
TEST_F(SettingsTest, TheFieldOfViewIsHorizontal) {
  PlayerSettings s;
  EXPECT_FLOAT_EQ(s.field_of_view, 90);
  EXPECT_NEAR(s.vertical_field_of_view(720, 720), 90, 0.01);
  // The vertical angle is 2·atan(tan(90°/2)·720/1280) = 2·atan(0.5625), about 58.72°.
  EXPECT_NEAR(s.vertical_field_of_view(1280, 720), 58.72, 0.01);
}

// Load treats bad values in two ways. A number outside a continuous range goes to the nearest end:
// 400 becomes 120, a volume of -2 becomes 0. A value that is no number, or not one of a fixed set
// of choices, gives way to the default. Each message checked names the setting and what is used in
// its place.
TEST_F(SettingsTest, BadSavedValuesAreNamedAndReplacedButNotOverwritten) {
  prefs().set(settings_keys::FieldOfView, 400);
  prefs().set(settings_keys::MasterVolume, -2);
  // Written as text under the key's name, which is how a value of the wrong type gets into a
  // number's place.
  prefs().set_text(settings_keys::MouseSensitivity.name, "fast");
  prefs().set(settings_keys::InvertLook, 7);
  prefs().set(settings_keys::Quality, 3);
  // 75 lies between two valid caps, so a plain range check would let it through; it is replaced by
  // 60, not moved to a neighbour.
  prefs().set(settings_keys::FrameCap, 75);
  prefs().set(settings_keys::WindowWidth, 5);
  // This height is valid by itself. It is dropped because the width is not, since half a window
  // size is of no use.
  prefs().set(settings_keys::WindowHeight, 700);
  prefs().set(settings_keys::WindowMode, 3);
  prefs().set(control_actions()[5].pref, "Hyperspace");
  prefs().set(settings_keys::Brightness, 9);
  PlayerSettings s = PlayerSettings::load(prefs());
  EXPECT_EQ(s.window_mode, 0);
  EXPECT_TRUE(log().contains("setting fireline.window_mode is not one of 0..2: using the default"));
  EXPECT_EQ(s.bindings[5], Binding::key(SDL_SCANCODE_SPACE));
  EXPECT_TRUE(log().contains("setting fireline.key.jump = \"Hyperspace\" is no key, mouse button or wheel: using Space"));
  EXPECT_FLOAT_EQ(s.brightness, PlayerSettings::kMaxBrightness);
  EXPECT_EQ(s.quality, -1) << "the driver's default";
  EXPECT_TRUE(log().contains("setting fireline.quality is not one of 0..2: using the default"));
  EXPECT_FLOAT_EQ(s.field_of_view, PlayerSettings::kMaxFieldOfView);
  EXPECT_EQ(s.frame_cap, 60);
  EXPECT_EQ(s.window_width, 0) << "a window too small to use is forgotten, height and all";
  EXPECT_EQ(s.window_height, 0);
  EXPECT_TRUE(log().contains("setting fireline.window_width is not a whole number in 320..16384: using 0"));
  EXPECT_FLOAT_EQ(s.master_volume, 0);
  EXPECT_FLOAT_EQ(s.mouse_sensitivity, 1);
  EXPECT_FALSE(s.invert_look);
  EXPECT_TRUE(log().contains("setting fireline.field_of_view = 400 is out of range 70..120: using 120"));
  EXPECT_TRUE(log().contains("setting fireline.frame_cap is not one of 0, 60, 120, 144, 240: using 60"));
  EXPECT_TRUE(log().contains("setting fireline.mouse_sensitivity is not a number: using 1"));
  EXPECT_TRUE(log().contains("setting fireline.invert_look is not 0 or 1: using 0"));
  // Load corrects only the settings it returns; the stored 400 and "fast" are still there
  // afterwards.
  EXPECT_FLOAT_EQ(prefs().get(settings_keys::FieldOfView), 400) << "the store keeps what it had";
  EXPECT_EQ(prefs().get_text(settings_keys::MouseSensitivity.name), "fast");
}

}  // namespace
}  // namespace fl::testing
