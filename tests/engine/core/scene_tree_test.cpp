#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "support/app_test.h"

namespace fl {
namespace {

// Counts its frames, so a test sees whether an object still runs.
class Ticker : public Component {
 public:
  int frames = 0;
  static void describe(TypeBuilder<Ticker>&) {}

 protected:
  void on_frame() override { ++frames; }
};
FL_REGISTER_COMPONENT(Ticker)

void expect_near(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Root at x 10, turned 90 degrees about y and scaled 2; Arm under it at local z 1; Hand under Arm
// at local z 1 with a box collider. A second root, Other, stands at the origin.
class SceneTreeTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("Tree", R"({"objects": [
      {"name": "Root", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
        {"name": "Arm", "position": [0, 0, 1], "children": [
          {"name": "Hand", "position": [0, 0, 1], "components": [{"type": "BoxCollider"}, {"type": "Ticker"}]}
        ]}
      ]},
      {"name": "Other", "components": [{"type": "Ticker"}]}
    ]})");
    start("Tree");
    run_frames(1);
  }
  Transform& at(const std::string& path) { return object(path)->transform; }
};

TEST_F(SceneTreeTest, WorldTransformsFollowEveryChangeUpTheChain) {
  // Root's turn sends local +z along world +x; a point is scaled by its parent's own scale only.
  expect_near(at("Root/Arm").position(), {12, 0, 0});
  expect_near(at("Root/Arm/Hand").position(), {13, 0, 0});

  at("Root").local_position = Vec3{0, 5, 0};  // moving the root moves everything under it
  expect_near(at("Root/Arm/Hand").position(), {3, 5, 0});
  at("Root").local_position += Vec3{0, 1, 0};
  expect_near(at("Root/Arm/Hand").position(), {3, 6, 0});
  at("Root").local_position -= Vec3{0, 1, 0};

  at("Root").set_rotation(Quat{});  // as does turning it
  expect_near(at("Root/Arm/Hand").position(), {0, 5, 3});
  expect_near(at("Root/Arm/Hand").forward(), {0, 0, 1});

  at("Root/Arm").set_position({1, 1, 1});  // a world move of a child keeps its parent still
  expect_near(at("Root").position(), {0, 5, 0});
  expect_near(at("Root/Arm/Hand").position(), {1, 1, 2});
}

TEST_F(SceneTreeTest, ReparentingKeepsTheWorldPoseOrTheLocalOneAsAsked) {
  SceneObject& hand = *object("Root/Arm/Hand");
  hand.set_parent(object("Other"));
  expect_near(hand.transform.position(), {13, 0, 0});
  expect_near(hand.transform.forward(), {1, 0, 0});
  EXPECT_EQ(hand.path(), "Other/Hand");

  hand.set_parent(object("Root/Arm"), false);  // local (13, 0, 0) under Arm, turned with it
  expect_near(hand.transform.local_position, {13, 0, 0});
  expect_near(hand.transform.position(), {12, 0, -13});

  hand.set_parent(nullptr);
  EXPECT_EQ(hand.parent(), nullptr);
  EXPECT_EQ(object("Hand"), &hand);  // a root of the loaded scene now
  expect_near(hand.transform.local_position, {12, 0, -13});
  run_frames(1);
  EXPECT_EQ(get<Ticker>("Hand").frames, 2);  // and it still runs
}

TEST_F(SceneTreeTest, QueriesSeeCollidersWhereTheirParentsMovedThem) {
  auto& physics = app->physics();
  auto hit = physics.raycast({13, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), object("Root/Arm/Hand"));

  at("Root").local_position = Vec3{0, 0, 30};  // no frame between the move and the query
  EXPECT_FALSE(physics.raycast({13, 10, 0}, {0, -1, 0}, 20));
  hit = physics.raycast({3, 10, 30}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), object("Root/Arm/Hand"));

  object("Root/Arm/Hand")->set_parent(object("Other"), false);  // at Other's origin plus (0, 0, 1)
  hit = physics.raycast({0, 10, 1}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), object("Other/Hand"));
}

TEST_F(SceneTreeTest, ReferencesEmptyWhenTheirObjectGoes) {
  Ref<SceneObject> arm = object("Root/Arm")->ref();
  Ref<Ticker> hand = object("Root/Arm/Hand")->ref<Ticker>();
  Ref<Ticker> other = object("Other")->ref<Ticker>();

  object("Root/Arm")->destroy();
  EXPECT_TRUE(arm && hand);  // the object goes at the end of the step
  run_frames(1);
  EXPECT_FALSE(arm);
  EXPECT_FALSE(hand);
  EXPECT_EQ(hand.get(), nullptr);
  EXPECT_THROW((void)hand->frames, MissingReference);
  EXPECT_TRUE(other);

  add_scene("Empty", R"({"objects": []})");
  app->scenes().load("Empty");
  run_frames(1);
  EXPECT_FALSE(other);  // a scene load takes the old scene's objects
}

TEST_F(SceneTreeTest, DelayedDestroyWaitsInGameTimeThenTakesTheChildrenAlong) {
  object("Root")->destroy(0.5);
  app->clock().set_game_speed(0);
  run_for(2);
  EXPECT_NE(object("Root/Arm/Hand"), nullptr);  // paused: no game time passes

  app->clock().set_game_speed(1);
  run_for(0.4);
  int frames = get<Ticker>("Root/Arm/Hand").frames;
  EXPECT_GT(frames, 1);  // still running until it is due
  Ref<Ticker> hand = object("Root/Arm/Hand")->ref<Ticker>();
  run_for(0.2);
  EXPECT_EQ(object("Root"), nullptr);
  EXPECT_FALSE(hand);
  EXPECT_FALSE(app->physics().raycast({13, 10, 0}, {0, -1, 0}, 20));  // its collider left the world

  object("Other")->destroy(5);
  object("Other")->destroy();  // an earlier destroy wins
  run_frames(1);
  EXPECT_EQ(object("Other"), nullptr);
}

TEST_F(SceneTreeTest, AFailedLoadDuringPlayKeepsTheCurrentScene) {
  add_scene("Broken", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchComponent"}]}]})");
  for (const char* name : {"Broken", "NoSuchScene"}) {
    SCOPED_TRACE(name);
    int frames = get<Ticker>("Other").frames;
    app->scenes().load(name);
    run_frames(1);
    EXPECT_EQ(app->scenes().active_scene_name(), "Tree");
    EXPECT_FALSE(app->scenes().load_pending());
    EXPECT_EQ(get<Ticker>("Other").frames, frames + 1);  // the scene plays on
    ASSERT_FALSE(app->errors().empty());
    EXPECT_NE(app->errors().back().find(name), std::string::npos) << app->errors().back();
  }
  EXPECT_EQ(object("X"), nullptr);
}

}  // namespace
}  // namespace fl
