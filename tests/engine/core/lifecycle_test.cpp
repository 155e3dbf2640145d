/*
 * Pins down when component hooks, delayed calls, routines and scene loads take effect. A component
 * made for the tests appends a labelled entry to one shared list from each hook and operation, and
 * the tests compare that list, whole or in part, after running frames or game time. The list
 * outlives a test, so it is cleared before each scene is set up. Some tests clear it again to look
 * at what follows a given step.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/app_test.h"

namespace fl {
namespace {

// Logs each hook it receives, so one assertion checks an order.
class Recorder : public Component {
 public:
  std::string label;
  // Shared by all recorders, which is what makes the order between different objects visible.
  static std::vector<std::string> calls;
  // The names given here are what the scene's JSON and call() or call_later() use to reach the
  // members.
  static void describe(TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label);
    t.op("Ping", &Recorder::Ping);
    t.op("Count", &Recorder::Count);
    t.op("Waiter", &Recorder::Waiter);
  }
  void Ping() { calls.push_back(label + ":Ping"); }
  void Count(int n) { calls.push_back(label + ":Count" + std::to_string(n)); }
  Routine Waiter() {
    calls.push_back(label + ":wait");
    co_await wait(0.5);
    calls.push_back(label + ":resumed");
  }

 protected:
  void on_create() override { calls.push_back(label + ":create"); }
  void on_enable() override { calls.push_back(label + ":enable"); }
  void on_disable() override { calls.push_back(label + ":disable"); }
  void on_first_frame() override { calls.push_back(label + ":first"); }
  void on_frame() override { calls.push_back(label + ":frame"); }
  void on_late_frame() override { calls.push_back(label + ":late"); }
};
std::vector<std::string> Recorder::calls;
FL_REGISTER_COMPONENT(Recorder)

class LifecycleTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    Recorder::calls.clear();
    add_scene("Two", R"({"objects": [
      {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
      {"name": "B", "active": false, "components": [{"type": "Recorder", "label": "b"}]}
    ]})");
    // Not started here: it waits for the test that loads it over the first scene.
    add_scene("Other", R"({"objects": [{"name": "C", "components": [{"type": "Recorder", "label": "c"}]}]})");
  }
  std::vector<std::string>& calls() { return Recorder::calls; }
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndInactiveObjectsOnlyGetCreated) {
  start("Two");
  run_frames(2);
  // Both creates come before the first enable, and first runs once, ahead of the object's first
  // frame.
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:create", "b:create", "a:enable", "a:first", "a:frame", "a:late",
                                               "a:frame", "a:late"}));
}

TEST_F(LifecycleTest, SwitchingAnObjectOnEnablesItAndStartsItNextFrame) {
  start("Two");
  run_frames(1);
  calls().clear();
  object("B")->set_active(true);
  // enable has run inside set_active itself, before any frame.
  EXPECT_EQ(calls(), (std::vector<std::string>{"b:enable"}));
  run_frames(1);
  // Hooks go in phases across objects: b:first precedes even a:frame, and both frames precede
  // either late.
  EXPECT_EQ(calls(), (std::vector<std::string>{"b:enable", "b:first", "a:frame", "b:frame", "a:late", "b:late"}));
}

TEST_F(LifecycleTest, DelayedCallsCountGameTimeAndStandStillWhilePaused) {
  start("Two");
  get<Recorder>("A").call_later("Ping", 0.5);
  run_for(0.25);
  app->clock().set_game_speed(0);
  run_for(5);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "a:Ping"), 0);
  app->clock().set_game_speed(1);
  // 0.25 + 0.2 = 0.45 s of game time, short of the 0.5 due; the 5 s paused do not count. The last
  // 0.1 brings it to 0.55.
  run_for(0.2);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "a:Ping"), 0);
  run_for(0.1);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "a:Ping"), 1);
}

TEST_F(LifecycleTest, RoutineWaitsInGameTimeAndIsDroppedWithItsObject) {
  start("Two");
  get<Recorder>("A").call("Waiter");
  EXPECT_EQ(calls().back(), "a:wait");  // runs at once up to its first wait
  run_for(0.6);
  EXPECT_NE(std::find(calls().begin(), calls().end(), "a:resumed"), calls().end());

  calls().clear();
  get<Recorder>("A").call("Waiter");
  // Destroyed while the routine waits; the 1 s that follows is well past its 0.5 s, so a routine
  // still alive would have resumed.
  object("A")->destroy();
  run_for(1);
  EXPECT_EQ(std::find(calls().begin(), calls().end(), "a:resumed"), calls().end());
}

TEST_F(LifecycleTest, SceneLoadTakesEffectNextFrameAndKeptObjectsSurvive) {
  start("Two");
  object("A")->keep_across_loads();
  app->scenes().load("Other");
  // load() only queues the change; the old scene stays active until the next frame.
  EXPECT_EQ(app->scenes().active_scene_name(), "Two");
  run_frames(1);
  EXPECT_EQ(app->scenes().active_scene_name(), "Other");
  EXPECT_NE(object("A"), nullptr);
  EXPECT_EQ(object("B"), nullptr);
  EXPECT_NE(object("C"), nullptr);
  // No frame ran before the load, so a:first shows that the kept object still gets its first
  // frame.
  EXPECT_NE(std::find(calls().begin(), calls().end(), "a:first"), calls().end());
}

TEST_F(LifecycleTest, NamedOperationsCheckTheirArgument) {
  start("Two");
  auto& a = get<Recorder>("A");
  a.call("Count", 3);
  // A wrong argument or an unknown name is logged and skipped without throwing, so the test runs
  // on and Count is seen once.
  a.call("Count", std::string("x"));
  a.call("Nope");
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "a:Count3"), 1);
  EXPECT_TRUE(log().contains("error: Recorder.Count takes an integer, was given a text"));
  EXPECT_TRUE(log().contains("error: Recorder has no operation \"Nope\" (object \"A\")"));
}

TEST_F(LifecycleTest, FindSkipsInactiveObjects) {
  start("Two");
  EXPECT_EQ(Component::find("B"), nullptr);
  // The true lets the path search see inactive objects, which proves that B exists and that find()
  // passed it over.
  EXPECT_NE(app->scenes().find_path("B", true), nullptr);
  object("B")->set_active(true);
  EXPECT_NE(Component::find("B"), nullptr);
}

}  // namespace
}  // namespace fl
