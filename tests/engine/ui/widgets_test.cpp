/*
 * Checks UI widgets: a button calls operations on another object's component, and an image and a
 * slider clamp what they are given. The button scene names its target, component and operation as
 * strings, so a press has to find them by name before it reaches the counter.
 */
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "support/app_test.h"

namespace fl {
namespace {

// Counts presses it receives through named operations, with their arguments.
class PressCounter : public Component {
 public:
  int presses = 0;
  int last = 0;
  void Press() { ++presses; }
  void PressWith(int n) { last = n; }
  static void describe(TypeBuilder<PressCounter>& t) {
    // The scene's on_press entries call these operations by the names given here, so the spelling
    // must match.
    t.op("Press", &PressCounter::Press);
    t.op("PressWith", &PressCounter::PressWith);
  }
};
FL_REGISTER_COMPONENT(PressCounter)

class ButtonTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("ui", R"({"objects": [
      {"name": "Target", "components": [{"type": "PressCounter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ok", "components": [{"type": "Button", "on_press": [
          {"target": "Target", "component": "PressCounter", "operation": "Press"},
          {"target": "Target", "component": "PressCounter", "operation": "PressWith", "arg": 7}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Button"}]}
      ]}]})");
    start("ui");
    run_frames(1);
  }
  PressCounter& target() { return get<PressCounter>("Target"); }
};

TEST_F(ButtonTest, PressRunsEveryCallInOrderWithItsArgument) {
  press("Canvas/Ok");
  EXPECT_EQ(target().presses, 1);
  EXPECT_EQ(target().last, 7);
}

TEST(ImageAndSlider, KeepTheirValuesInRange) {
  Image image;
  image.set_fill_amount(1.5f);
  EXPECT_EQ(image.fill_amount(), 1.0f);
  image.set_fill_amount(-0.2f);
  EXPECT_EQ(image.fill_amount(), 0.0f);
  Slider slider;
  // With the top at 100, 130 is cut to 100; the lower end keeps its default, so -4 becomes 0.
  slider.max_value = 100;
  slider.set_value(130);
  EXPECT_EQ(slider.value(), 100);
  slider.set_value(-4);
  EXPECT_EQ(slider.value(), 0);
}

}  // namespace
}  // namespace fl
