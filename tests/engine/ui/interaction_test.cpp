/*
 * Drives pointer presses, slider drags, scripted presses and directional focus against small
 * scenes laid out at 1280×720. A test takes a layout as a vector of elements and hands it to the
 * hit tests, to a PointerPress that carries state from down to up, or to a ButtonFocus that
 * carries it from one move to the next. Results are read back as object paths, slider values or a
 * press count. That count is raised by a call the scene wires to one button, so a press is seen by
 * its effect. After switching objects on or off, a test lays the scene out again before it asks.
 */
#include "engine/ui/interaction.h"

#include <gtest/gtest.h>

#include "support/app_test.h"

namespace fl {
namespace {

// Counts the calls a button makes. The scene reaches it by strings alone: the component type
// "Tally" and the operation "Count" in the on_press of "ok" must match the names registered here,
// or presses() would have nothing to read.
class Tally : public Component {
 public:
  int count = 0;
  void Count() { ++count; }
  static void describe(TypeBuilder<Tally>& t) { t.op("Count", &Tally::Count); }
};
FL_REGISTER_COMPONENT(Tally)

// At 1280×720 (y up): "ok" is a button at 540..740 × 310..410 with a label on it; "panel" covers
// its right part; "ghost" is a fully transparent image over its left edge; "locked" at
// 0..100 × 0..100 cannot be pressed and holds "inner"; "lid" covers the middle of "under"; the
// slider "volume" lies at 340..540 × 60..100 with its handle in the middle.
const char* kScene = R"({"objects": [
  {"name": "Target", "components": [{"type": "Tally"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ok", "components": [{"type": "UiRect", "offset_min": [-100, -50, 0], "offset_max": [100, 50, 0]},
                                  {"type": "Image"},
                                  {"type": "Button", "on_press": [{"target": "Target", "component": "Tally", "operation": "Count"}]}],
     "children": [{"name": "label", "components": [{"type": "Text", "text": "OK"}]}]},
    {"name": "panel", "components": [{"type": "UiRect", "offset_min": [50, -200, 0], "offset_max": [300, 200, 0]}, {"type": "Image"}]},
    {"name": "ghost", "components": [{"type": "UiRect", "offset_min": [-100, -50, 0], "offset_max": [-80, 50, 0]},
                                     {"type": "Image", "color": [1, 1, 1, 0]}]},
    {"name": "locked", "components": [{"type": "UiRect", "anchor_min": [0, 0, 0], "anchor_max": [0, 0, 0], "offset_min": [0, 0, 0], "offset_max": [100, 100, 0]},
                                      {"type": "Image"}, {"type": "Button", "interactable": false}], "children": [
      {"name": "inner", "components": [{"type": "Button"}]}]},
    {"name": "switched_off", "components": [{"type": "UiRect", "offset_min": [-600, 250, 0], "offset_max": [-500, 300, 0]},
                                            {"type": "Button", "enabled": false}]},
    {"name": "hidden", "active": false, "components": [{"type": "Button"}]},
    {"name": "under", "components": [{"type": "UiRect", "offset_min": [350, 250, 0], "offset_max": [550, 330, 0]}, {"type": "Button"}]},
    {"name": "lid", "components": [{"type": "UiRect", "offset_min": [430, 270, 0], "offset_max": [470, 310, 0]}, {"type": "Image"}]},
    {"name": "volume", "components": [{"type": "UiRect", "offset_min": [-300, -300, 0], "offset_max": [-100, -260, 0]},
                                      {"type": "Slider", "max_value": 100}], "children": [
      {"name": "handle", "components": [{"type": "UiRect", "offset_min": [-10, -20, 0], "offset_max": [10, 20, 0]}, {"type": "Image"}]}]}
  ]},
  {"name": "Off", "components": [{"type": "Canvas", "enabled": false}], "children": [
    {"name": "cover", "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Loose", "components": [{"type": "Button"}]}
]})";

// Starts the scene and runs one frame before a test body begins. The helpers read the live scene,
// so what they return depends on what the test has changed so far.
class InteractionTest : public testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("ui", kScene);
    start("ui");
    run_frames(1);
  }
  // Lays the scenes out anew at each call, so a set_active just before it shows in the result
  // without running a frame. Tests that keep the returned vector go on working with the rectangles
  // of that moment.
  std::vector<UiElement> elements() { return layout_ui(app->scenes(), 1280, 720); }
  // Asks which button a press at this point would reach, without pressing it: the count in Tally
  // stays as it was. An empty string means that no button answers there.
  std::string pressed_at(float x, float y) {
    Button* b = button_at(elements(), x, y);
    return b ? b->object().path() : "";
  }
  int presses() { return get<Tally>("Target").count; }
};

// A script's press and a click on the middle of an uncovered button take the same answer.
TEST_F(InteractionTest, EveryWayOfPressingObeysOneRule) {
  struct Case {
    std::string path, reason;
  };
  // An empty reason means the press goes through. "Canvas/under" is left out on purpose of this
  // table's rule: a script may press it, but the lid covers its middle, so the two answers would
  // differ.
  const std::vector<Case> cases = {
      {"Canvas/ok", ""},
      {"Canvas/nope", "no object \"Canvas/nope\""},
      {"Canvas/hidden", "object \"Canvas/hidden\" is not active"},
      {"Canvas/panel", "object \"Canvas/panel\" has no Button"},
      {"Canvas/switched_off", "the Button on \"Canvas/switched_off\" is disabled"},
      {"Canvas/locked", "the Button on \"Canvas/locked\" is not interactable"},
      {"Canvas/locked/inner", "the Button on \"Canvas/locked\" around \"Canvas/locked/inner\" cannot be pressed"},
      {"Off/cover", "the canvas \"Off\" of \"Off/cover\" does not draw"},
      {"Loose", "object \"Loose\" is on no canvas"},
  };
  auto laid_out = elements();
  for (auto& c : cases) {
    EXPECT_EQ(app->press(c.path), c.reason) << c.path;
    // Objects with no element in the layout have no rectangle to click, so for them the scripted
    // answer alone is checked. For the others the click must hit exactly when the reason is empty:
    // "ok" has its middle at (640, 360), left of the panel, which starts at x = 690.
    for (auto& e : laid_out) {
      if (e.object->path() != c.path) continue;
      EXPECT_EQ(pressed_at((e.rect.x0 + e.rect.x1) / 2, (e.rect.y0 + e.rect.y1) / 2) == c.path, c.reason.empty())
          << "a click on the middle of " << c.path;
    }
  }
  EXPECT_EQ(presses(), 1) << "only the press that went through ran its calls";
}

// Probes single points of the overlapping widgets. The panel spans x 690..940, so 700 is covered
// while 600 is not; the lid spans 1070..1110 × 630..670, which takes in (1090, 650), the middle of
// "under", but not (1000, 620).
TEST_F(InteractionTest, TheTopmostWidgetUnderThePointerDecides) {
  EXPECT_EQ(pressed_at(600, 360), "Canvas/ok") << "the label lets the press through to its button";
  EXPECT_EQ(pressed_at(545, 360), "Canvas/ok") << "a transparent image does not catch the pointer";
  EXPECT_EQ(pressed_at(700, 360), "") << "the panel above covers the button";
  EXPECT_EQ(pressed_at(50, 50), "") << "inside a button that is not interactable everything is dead";
  EXPECT_EQ(pressed_at(1090, 650), "") << "the lid";
  EXPECT_EQ(pressed_at(1000, 620), "Canvas/under") << "the edge the lid leaves free";
  EXPECT_EQ(app->press("Canvas/under"), "") << "a script names its button: what lies over it does not count";
  EXPECT_EQ(pressed_at(200, 600), "") << "nothing there (the disabled canvas does not count)";
  auto laid_out = elements();
  // The two lookups differ here: button_at finds nothing to press at (50, 50), yet element_at
  // still reports an element. Code that asks whether the UI takes a click needs the second, or a
  // dead button would let it through to the world.
  EXPECT_TRUE(element_at(laid_out, 50, 50)) << "a dead button still keeps the click off the world";
  EXPECT_FALSE(element_at(laid_out, 200, 600));
  object("Canvas/panel")->set_active(false);
  EXPECT_EQ(pressed_at(700, 360), "Canvas/ok") << "an object switched off covers nothing";
}

// Down and up are fed the same layout, with (600, 360) on "ok" and (200, 600) on nothing.
TEST_F(InteractionTest, APointerPressGoesThroughOnlyWhenItComesUpOnTheButtonItWentDownOn) {
  PointerPress pointer;
  auto laid_out = elements();
  pointer.down(laid_out, 600, 360);
  ASSERT_NE(pointer.held_button(), nullptr);
  pointer.up(laid_out, 600, 360);
  EXPECT_EQ(presses(), 1);

  // Both halves of a failed press are tried: down on the button and up elsewhere, then the
  // reverse. The second pair also shows that the first up let go of the button, since coming up on
  // "ok" afterwards does not finish the old press.
  pointer.down(laid_out, 600, 360);
  pointer.up(laid_out, 200, 600);
  pointer.down(laid_out, 200, 600);
  pointer.up(laid_out, 600, 360);
  EXPECT_EQ(presses(), 1) << "slid off, or went down on the world";

  // The button goes away between down and up, so the pointer must notice it by itself: held_button
  // is asked without a new layout being passed in.
  pointer.down(laid_out, 600, 360);
  object("Canvas/ok")->destroy();
  run_frames(1);
  EXPECT_EQ(pointer.held_button(), nullptr) << "a button that has gone is held no more";
}

// The slider is 200 px wide from x = 340 and runs up to 100, so x = 390 gives (390 - 340) / 200 ×
// 100 = 25.
TEST_F(InteractionTest, AHeldSliderFollowsThePointerAcrossItsWidth) {
  PointerPress pointer;
  auto laid_out = elements();
  auto& volume = get<Slider>("Canvas/volume");
  pointer.down(laid_out, 390, 80);
  EXPECT_FLOAT_EQ(volume.value(), 25);
  // Unclamped, x = 600 would give 130; the value stops at the maximum. The drag goes on although
  // the pointer has left the slider's rectangle.
  pointer.move(laid_out, 600);
  EXPECT_FLOAT_EQ(volume.value(), 100) << "held beyond its end";
  pointer.up(laid_out, 600, 80);
  // At x = 340 a slider still held would drop to 0, so the unchanged 100 proves that up ended the
  // drag.
  pointer.move(laid_out, 340);
  EXPECT_FLOAT_EQ(volume.value(), 100) << "let go";
  // In this layout the handle covers x 430..450, so the press lands on the child and must be
  // passed to its slider: (445 - 340) / 200 × 100 = 52.5.
  pointer.down(laid_out, 445, 80);
  EXPECT_FLOAT_EQ(volume.value(), 52.5f) << "its handle belongs to it";
}

// Four buttons around the middle (the lower right one cannot be pressed) and one under a panel.
TEST_F(InteractionTest, TheFocusMovesToTheNearestReachableButtonInThatDirection) {
  add_scene("grid", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [{"type": "UiRect", "offset_min": [-300, 50, 0], "offset_max": [-100, 150, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "B", "components": [{"type": "UiRect", "offset_min": [100, 50, 0], "offset_max": [300, 150, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "C", "components": [{"type": "UiRect", "offset_min": [-300, -150, 0], "offset_max": [-100, -50, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "D", "components": [{"type": "UiRect", "offset_min": [100, -150, 0], "offset_max": [300, -50, 0]}, {"type": "Image"}, {"type": "Button", "interactable": false}]},
    {"name": "E", "components": [{"type": "UiRect", "offset_min": [-50, -50, 0], "offset_max": [50, 50, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "cover", "components": [{"type": "UiRect", "offset_min": [-60, -60, 0], "offset_max": [60, 60, 0]}, {"type": "Image"}]}]}]})");
  app->scenes().load("grid");
  run_frames(1);
  auto laid_out = elements();
  ButtonFocus focus;
  // Captures the layout variable by reference, so assigning a new layout to it later changes what
  // this asks about.
  auto focused = [&] {
    Button* b = focus.focused(laid_out);
    return b ? b->object().name : std::string("none");
  };
  EXPECT_EQ(focused(), "none");
  EXPECT_FALSE(focus.press(laid_out));
  // With nothing focused the direction does not decide: A lies left of the middle although the
  // move is to the right. A, B and C have centres equally far from (640, 360), and A comes first
  // in the scene; E sits right on the middle but is covered.
  focus.move(laid_out, 1, 0, 1280, 720);
  EXPECT_EQ(focused(), "A") << "first the reachable button nearest the middle";
  focus.move(laid_out, 1, 0, 1280, 720);
  EXPECT_EQ(focused(), "B");
  // D lies straight below B but is not interactable, so the focus goes down and across to C
  // instead of staying put.
  focus.move(laid_out, 0, -1, 1280, 720);
  EXPECT_EQ(focused(), "C") << "the button below cannot be pressed";
  focus.move(laid_out, 0, 1, 1280, 720);
  EXPECT_EQ(focused(), "A") << "straight up beats up and across";
  focus.move(laid_out, -1, 0, 1280, 720);
  EXPECT_EQ(focused(), "A") << "nothing further left";
  EXPECT_TRUE(focus.press(laid_out));
  object("Canvas/A")->set_active(false);
  laid_out = elements();
  EXPECT_EQ(focused(), "none");
}

TEST_F(InteractionTest, TheUiScaleGrowsOffsetsAndTextsAboutTheirAnchors) {
  auto rect_of = [](const std::vector<UiElement>& all, const std::string& path) {
    for (auto& e : all)
      if (e.object->path() == path) return std::pair{e.rect, e.scale};
    // A path that is not found yields scale 0, which fails the scale checks below. The literal has
    // to be a float, because both returns must deduce the same pair type.
    return std::pair{PixelRect{}, 0.0f};
  };
  auto [at_one, one] = rect_of(layout_ui(app->scenes(), 1280, 720), "Canvas/ok");
  // The offsets of ±100 become ±150 around the anchor at x = 640, so the button spans 490..790,
  // which is 300 px wide with its centre unmoved.
  auto [at_half_more, more] = rect_of(layout_ui(app->scenes(), 1280, 720, 1.5f), "Canvas/ok");
  EXPECT_FLOAT_EQ(one, 1);
  EXPECT_FLOAT_EQ(more, 1.5f);
  EXPECT_FLOAT_EQ(at_one.width(), 200);
  EXPECT_FLOAT_EQ(at_half_more.width(), 300);
  EXPECT_FLOAT_EQ((at_half_more.x0 + at_half_more.x1) / 2, 640) << "still centred on its anchor";
}

TEST_F(InteractionTest, AQuestionsSafeAnswerTakesTheFocusEachTimeItComesUp) {
  add_scene("question", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "play", "components": [{"type": "UiRect", "offset_min": [-100, 200, 0], "offset_max": [100, 260, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Question", "active": false, "children": [
      {"name": "yes", "components": [{"type": "UiRect", "offset_min": [-200, -30, 0], "offset_max": [-20, 30, 0]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "no", "components": [{"type": "UiRect", "offset_min": [20, -30, 0], "offset_max": [200, 30, 0]}, {"type": "Image"}, {"type": "Button", "takes_focus": true}]}]}]}]})");
  app->scenes().load("question");
  run_frames(1);
  ButtonFocus focus;
  // Runs one round in the order the focus needs: switch the question, lay out, let the defaults
  // take the focus, then read it. The same ButtonFocus serves all rounds, since it must remember
  // whether the question was already up.
  auto focused_after = [&](bool question_open) {
    object("Canvas/Question")->set_active(question_open);
    auto laid_out = elements();
    focus.follow_defaults(laid_out);
    Button* b = focus.focused(laid_out);
    return b ? b->object().name : std::string("none");
  };
  EXPECT_EQ(focused_after(false), "none");
  EXPECT_EQ(focused_after(true), "no");
  // "yes" lies straight left of "no". The next round calls follow_defaults with the question still
  // open, and must not pull the focus back.
  focus.move(elements(), -1, 0, 1280, 720);
  EXPECT_EQ(focused_after(true), "yes") << "the player may move on from it while it stays up";
  // The closed round in between is what makes the next opening count as new. "play" does not ask
  // for the focus, so nothing is focused meanwhile.
  EXPECT_EQ(focused_after(false), "none");
  EXPECT_EQ(focused_after(true), "no") << "asked again, the safe answer is framed again";
}

}  // namespace
}  // namespace fl
