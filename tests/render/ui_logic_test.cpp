// Pointer presses and saved settings of the windowed game; no display needed.
#include <gtest/gtest.h>

#ifdef FIRELINE_WINDOWED_TESTS

#include "app/sdl/button_focus.h"
#include "app/sdl/game_view.h"
#include "app/sdl/player_settings.h"
#include "engine/core/log.h"
#include "engine/render/sdl/ui_layout.h"
#include "support/app_test.h"

namespace fl::testing {
namespace {

// 1280×720: "ok" is a button at 540..740 × 310..410 with a label on it; "panel" covers its right
// part; "ghost" is a fully transparent image over its left edge; "locked" cannot be pressed.
const char* kButtons = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ok", "components": [{"type": "UiRect", "offset_min": [-100, -50, 0], "offset_max": [100, 50, 0]},
                                  {"type": "Image"}, {"type": "Button"}], "children": [
      {"name": "label", "components": [{"type": "Text", "text": "OK"}]}]},
    {"name": "panel", "components": [{"type": "UiRect", "offset_min": [50, -200, 0], "offset_max": [300, 200, 0]}, {"type": "Image"}]},
    {"name": "ghost", "components": [{"type": "UiRect", "offset_min": [-100, -50, 0], "offset_max": [-80, 50, 0]},
                                     {"type": "Image", "color": [1, 1, 1, 0]}]},
    {"name": "locked", "components": [{"type": "UiRect", "anchor_min": [0, 0, 0], "anchor_max": [0, 0, 0], "offset_min": [0, 0, 0], "offset_max": [100, 100, 0]},
                                      {"type": "Image"}, {"type": "Button", "interactable": false}], "children": [
      {"name": "label", "components": [{"type": "Text", "text": "X"}]}]}
  ]},
  {"name": "Off", "components": [{"type": "Canvas", "enabled": false}], "children": [
    {"name": "cover", "components": [{"type": "Image"}, {"type": "Button"}]}]}
]})";

class PointerTest : public AppTest {
 protected:
  void SetUp() override {
    add_scene("buttons", kButtons);
    start("buttons");
  }
  // Path of the button that a press at (x, y) reaches, or "" when it reaches none. The layout is
  // rebuilt on each call, so a change made to the scene between two calls shows in the second.
  std::string pressed_at(float x, float y) {
    Button* b = button_at(layout_ui(app->scenes(), 1280, 720), x, y);
    return b ? b->object().path() : "";
  }
};

// The middle of the screen is (640, 360), so the panel's offsets put it at 690..940 × 160..560.
// That makes (700, 360) lie on both the button and the panel, and (545, 360) on both the button
// and the ghost at 540..560.
TEST_F(PointerTest, TheTopmostWidgetUnderThePointerDecides) {
  EXPECT_EQ(pressed_at(600, 360), "Canvas/ok") << "the label lets the press through to its button";
  EXPECT_EQ(pressed_at(545, 360), "Canvas/ok") << "a transparent image does not catch the pointer";
  EXPECT_EQ(pressed_at(700, 360), "") << "the panel above covers the button";
  EXPECT_EQ(pressed_at(50, 50), "") << "a button that is not interactable is dead, label included";
  EXPECT_EQ(pressed_at(200, 600), "") << "nothing there (the disabled canvas does not count)";
}

// Covering the world and being pressable are separate questions: pressed_at finds no button at
// (50, 50), yet widget_at still finds a widget there.
TEST_F(PointerTest, OnlyAClickOffEveryWidgetIsOnTheWorld) {
  auto elements = layout_ui(app->scenes(), 1280, 720);
  EXPECT_TRUE(widget_at(elements, 700, 360)) << "the panel";
  EXPECT_TRUE(widget_at(elements, 50, 50)) << "a dead button still covers the world";
  EXPECT_FALSE(widget_at(elements, 200, 600));
}

// No frame runs between switching an object off and asking again; the rebuilt layout alone has to
// leave it out. Once the button is off too, its label must not answer for it.
TEST_F(PointerTest, AnObjectSwitchedOffTakesItsButtonAway) {
  object("Canvas/panel")->set_active(false);
  EXPECT_EQ(pressed_at(700, 360), "Canvas/ok");
  object("Canvas/ok")->set_active(false);
  EXPECT_EQ(pressed_at(600, 360), "");
}

TEST_F(AppTest, TheWindowedGameLeavesTheTouchControlsOut) {
  add_scene("touch", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fire", "components": [{"type": "Image"}, {"type": "TouchButton", "key": "MouseLeft"}], "children": [
      {"name": "label", "components": [{"type": "Text", "text": "FIRE"}]}]},
    {"name": "Stick", "components": [{"type": "Image"}, {"type": "TouchStick"}]},
    {"name": "Pause", "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
  start("touch");
  std::vector<std::string> shown;
  for (auto& e : game_layout(app->scenes(), 1280, 720)) shown.push_back(e.object->path());
  // Fire's label goes with its parent, though it has no touch component itself. The canvas counts
  // as an element, so the full layout has five: Canvas, Fire, its label, Stick and Pause.
  EXPECT_EQ(shown, (std::vector<std::string>{"Canvas", "Canvas/Pause"}));
  EXPECT_EQ(layout_ui(app->scenes(), 1280, 720).size(), 5u) << "the engine's layout keeps them";
}

// Four buttons around the middle (the lower right one cannot be pressed) and one under a panel.
TEST_F(AppTest, TheFocusMovesToTheNearestReachableButtonInThatDirection) {
  // The centres are A (440, 460), B (840, 460), C (440, 260), D (840, 260) and E (640, 360). The
  // cover comes after E and reaches 10 units past it on each side, so E is nearest the middle but
  // out of reach.
  add_scene("grid", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [{"type": "UiRect", "offset_min": [-300, 50, 0], "offset_max": [-100, 150, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "B", "components": [{"type": "UiRect", "offset_min": [100, 50, 0], "offset_max": [300, 150, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "C", "components": [{"type": "UiRect", "offset_min": [-300, -150, 0], "offset_max": [-100, -50, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "D", "components": [{"type": "UiRect", "offset_min": [100, -150, 0], "offset_max": [300, -50, 0]}, {"type": "Image"}, {"type": "Button", "interactable": false}]},
    {"name": "E", "components": [{"type": "UiRect", "offset_min": [-50, -50, 0], "offset_max": [50, 50, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "cover", "components": [{"type": "UiRect", "offset_min": [-60, -60, 0], "offset_max": [60, 60, 0]}, {"type": "Image"}]}]}]})");
  start("grid");
  auto elements = layout_ui(app->scenes(), 1280, 720);
  ButtonFocus focus;
  // Captures the element list by reference, so the last check reads the layout rebuilt at the end
  // of the test.
  auto focused = [&] {
    Button* b = focus.focused(elements);
    return b ? b->object().name : std::string("none");
  };
  EXPECT_EQ(focused(), "none");
  // With nothing focused the direction does not choose: the move is to the right, yet A on the
  // left is expected. A, B and C lie equally far from the middle, 200 across and 100 up or down,
  // and the first in scene order wins the tie.
  focus.move(elements, 1, 0, 1280, 720);
  EXPECT_EQ(focused(), "A") << "first the reachable button nearest the middle";
  focus.move(elements, 1, 0, 1280, 720);
  EXPECT_EQ(focused(), "B");
  // D is straight below B but not interactable, so the focus goes 400 left and 200 down to C.
  focus.move(elements, 0, -1, 1280, 720);
  EXPECT_EQ(focused(), "C") << "the button below cannot be pressed";
  // From C, A is 200 straight up, while B is 200 up and 400 across.
  focus.move(elements, 0, 1, 1280, 720);
  EXPECT_EQ(focused(), "A") << "straight up beats up and across";
  focus.move(elements, -1, 0, 1280, 720);
  EXPECT_EQ(focused(), "A") << "nothing further left";
  // The focus is looked up in the list it is given: with A missing from the new layout nothing is
  // focused, and no other button takes over.
  object("Canvas/A")->set_active(false);
  elements = layout_ui(app->scenes(), 1280, 720);
  EXPECT_EQ(focused(), "none");
}

using SettingsTest = AppTest;

// Sensitivity 2.5 and inverted look differ from the fallbacks 1 and off seen in the next test, so
// a load that ignored the store would fail here.
TEST_F(SettingsTest, SavedSettingsComeBack) {
  PlayerSettings s;
  s.mouse_sensitivity = 2.5f;
  s.invert_look = true;
  s.field_of_view = 85;
  s.master_volume = 0.3f;
  s.fullscreen = true;
  s.save(prefs());
  PlayerSettings back = PlayerSettings::load(prefs());
  EXPECT_FLOAT_EQ(back.mouse_sensitivity, 2.5f);
  EXPECT_TRUE(back.invert_look);
  EXPECT_FLOAT_EQ(back.field_of_view, 85);
  EXPECT_FLOAT_EQ(back.master_volume, 0.3f);
  EXPECT_TRUE(back.fullscreen);
}

// There are two kinds of bad value. A number out of range goes to the nearest limit (400 to 100,
// -2 to 0); a value that does not fit its setting goes to a fixed fallback ("fast" to 1, 7 to
// off).
TEST_F(SettingsTest, BadSavedValuesAreNamedAndReplacedButNotOverwritten) {
  prefs().set_float(settings_keys::FieldOfView, 400);
  prefs().set_float(settings_keys::MasterVolume, -2);
  prefs().set_text(settings_keys::MouseSensitivity, "fast");
  prefs().set_int(settings_keys::InvertLook, 7);
  PlayerSettings s = PlayerSettings::load(prefs());
  EXPECT_FLOAT_EQ(s.field_of_view, PlayerSettings::kMaxFieldOfView);
  EXPECT_FLOAT_EQ(s.master_volume, 0);
  EXPECT_FLOAT_EQ(s.mouse_sensitivity, 1);
  EXPECT_FALSE(s.invert_look);
  EXPECT_TRUE(log().contains("setting fireline.field_of_view = 400 is out of range 50..100: using 100"));
  EXPECT_TRUE(log().contains("setting fireline.mouse_sensitivity is not a number: using 1"));
  EXPECT_TRUE(log().contains("setting fireline.invert_look is not 0 or 1: using 0"));
  EXPECT_FLOAT_EQ(prefs().get_float(settings_keys::FieldOfView), 400) << "the store keeps what it had";
  EXPECT_EQ(prefs().get_text(settings_keys::MouseSensitivity), "fast");
}

}  // namespace
}  // namespace fl::testing

#endif
