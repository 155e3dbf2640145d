/*
 * Drives the physics through a whole application: a test builds a small scene from inline JSON,
 * moves objects or bodies between frames, advances time and compares the outcome. Contact events
 * reach the tests as strings, gathered by a recorder component that sits in the scene beside the
 * colliders, and draining that log between phases keeps one phase's events out of the next. Events
 * arise from fixed steps, so a move has to be followed by a step before its contacts can be
 * checked. Ray, sphere and region queries go straight to the world and must already see moves that
 * no step has followed.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "support/app_test.h"

namespace fl {
namespace {

// Logs every contact event it receives as "<event>:<other object>".
class ContactRecorder : public Component {
 public:
  // Kept in order of arrival, since the tests compare whole sequences; take() empties it.
  std::vector<std::string> events;
  static void describe(TypeBuilder<ContactRecorder>&) {}

 protected:
  void on_trigger_enter(Collider& o) override { events.push_back("enter:" + o.object().name); }
  void on_trigger_stay(Collider& o) override { events.push_back("stay:" + o.object().name); }
  void on_trigger_leave(Collider& o) override { events.push_back("leave:" + o.object().name); }
  // A solid contact is logged at its start alone, so an empty log while something rests on a floor
  // means that it did not hit anew.
  void on_collision_enter(Collider& o) override { events.push_back("hit:" + o.object().name); }
};
// Registration is what lets the scene JSON below create the component by its type name.
FL_REGISTER_COMPONENT(ContactRecorder)

// Destroys itself and whatever enters its trigger, the moment it enters.
class Destroyer : public Component {
 public:
  static void describe(TypeBuilder<Destroyer>&) {}

 protected:
  // Both destroys are asked for from inside the contact callback, while the step's events are
  // still being handed out.
  void on_trigger_enter(Collider& o) override {
    o.object().destroy();
    object().destroy();
  }
};
FL_REGISTER_COMPONENT(Destroyer)

class PhysicsTest : public fl::testing::AppTest {
 protected:
  // One frame of exactly one fixed step.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) app->run_frame(Clock::kFixedStep);
  }
  // Hands over the log and leaves it empty, so a call returns just what was recorded since the one
  // before.
  std::vector<std::string> take(const std::string& path) {
    auto& r = get<ContactRecorder>(path);
    return std::exchange(r.events, {});
  }
  PhysicsWorld& world() { return app->physics(); }
};

// The zone's box reaches 1 m from the origin and the walker's capsule has a radius of 0.4, so
// along x they touch while the walker is less than 1.4 m away. Both carry a recorder, and neither
// has a rigid body.
class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    add_scene("Zone", R"({"objects": [
      {"name": "Zone", "components": [{"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 2]},
                                      {"type": "ContactRecorder"}]},
      {"name": "Walker", "position": [10, 0, 0], "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
                                                                 {"type": "ContactRecorder"}]}
    ]})");
    start("Zone");
    // The walker starts 10 m off, so this first step finds no contact and the tests begin with
    // empty logs.
    step();
  }
  // Places the walker at once without sweeping the way between; the contact change shows up at the
  // next step.
  void walk_to(float x) { object("Walker")->transform.set_position({x, 0, 0}); }
};

TEST_F(TriggerTest, EnterOnFirstStepThenOneStayPerStepThenLeaveThenEnterAgain) {
  walk_to(0);
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Walker"}));
  EXPECT_EQ(take("Walker"), (std::vector<std::string>{"enter:Zone"}));
  step(3);
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"stay:Walker", "stay:Walker", "stay:Walker"}));
  walk_to(10);
  // The first of the two steps reports the leave; the second shows that nothing follows it.
  step(2);
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"leave:Walker"}));
  walk_to(0.5f);
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Walker"}));
}

TEST_F(TriggerTest, StayCountsFixedStepsNotFrames) {
  walk_to(0);
  step();
  // Throws away the enter, so that the count below is of stays alone.
  take("Zone");
  app->run_for(1.0);  // 60 frames of 1/60 s are 50 steps of 0.02 s
  EXPECT_EQ(take("Zone").size(), 50u);
}

// A walker left standing long enough to settle among the scenery is found again once it moves.
TEST_F(TriggerTest, AWalkerThatStoodStillForSecondsEntersAndIsSeenWhenItMovesAgain) {
  walk_to(5);
  // 400 steps of 0.02 s are 8 s of standing at x = 5, clear of the zone.
  step(400);
  walk_to(0);
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Walker"}));
  walk_to(-5);
  // No step runs between the move and this ray, so the query itself has to pick up the new place.
  // The ray runs along z through x = -5 and would pass 5 m from the walker's old place at the
  // origin.
  auto hit = world().raycast({-5, 0, -10}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name, "Walker");
}

// The ways a collider can drop out of a contact without moving away.
enum class Removal { DisableCollider, SwitchObjectOff, Destroy };

// Adds the parameter to the zone and walker scene, so one test body serves all the removals.
class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<Removal> {};

// A destroy asked for between frames takes effect after the next step, which still sees the pair.
TEST_P(TriggerRemovalTest, RemovingTheWalkerEndsItsContactWithALeave) {
  walk_to(0);
  // Two steps log an enter and a stay, both discarded, so the contact is well established before
  // the removal.
  step(2);
  take("Zone");
  SceneObject* walker = object("Walker");
  switch (GetParam()) {
    case Removal::DisableCollider:
      walker->get_component<CapsuleCollider>()->set_enabled(false);
      break;
    case Removal::SwitchObjectOff:
      walker->set_active(false);
      break;
    case Removal::Destroy:
      walker->destroy();
      break;
  }
  step(2);
  std::vector<std::string> expected{"leave:Walker"};
  // With a destroy the first step still logs a stay and the second the leave. The other two
  // removals act at once: the first step logs the leave and the second nothing.
  if (GetParam() == Removal::Destroy) expected.insert(expected.begin(), "stay:Walker");
  EXPECT_EQ(take("Zone"), expected);
}

// The parameterised test runs once for each value listed here, so a new Removal has to be added to
// this list as well as to the switch.
INSTANTIATE_TEST_SUITE_P(Ways, TriggerRemovalTest,
                         ::testing::Values(Removal::DisableCollider, Removal::SwitchObjectOff, Removal::Destroy));

TEST_F(TriggerTest, ReEnablingInsideEntersAgain) {
  walk_to(0);
  step(2);
  take("Zone");
  auto* capsule = object("Walker")->get_component<CapsuleCollider>();
  // Switched off and on again with no step between, the collider ends up as it began, yet the old
  // contact must end and a new one start. Both events come in one step, the leave first.
  capsule->set_enabled(false);
  capsule->set_enabled(true);
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"leave:Walker", "enter:Walker"}));
}

TEST_F(TriggerTest, ReloadingTheSceneDropsOldContactsAndFindsTheNewOnes) {
  walk_to(0);
  step(2);
  app->scenes().load("Zone");
  step();
  // The reloaded walker stands at 10 again and has to be moved in once more. The new zone's
  // recorder starts empty, so a contact carried over from the old scene would show here as a stay
  // or a leave.
  walk_to(0);
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Walker"}));
}

TEST_F(TriggerTest, AZoneTurnedSolidLeavesAndATurnedTriggerEnters) {
  walk_to(0);
  step(2);
  take("Zone");
  // The flag is written straight to the field and the next step must notice it. The two still
  // overlap, but as solids without a rigid body they report no collision either, so the leave
  // stands alone.
  get<BoxCollider>("Zone").is_trigger = false;
  step(2);
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"leave:Walker"}));
  // One trigger in the pair is enough, whichever side it is on: the zone, now solid, still hears
  // the enter.
  get<CapsuleCollider>("Walker").is_trigger = true;
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Walker"}));
}

TEST_F(TriggerTest, AZoneThatGrowsToReachTheWalkerEntersThen) {
  // The walker's near side is at 3 - 0.4 = 2.6, beyond the zone's face at 1. Scaled by 4 the face
  // moves to 4 and takes it in.
  walk_to(3);
  step();
  EXPECT_TRUE(take("Zone").empty());
  object("Zone")->transform.local_scale = {4, 1, 1};  // now 8 m wide
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Walker"}));
}

// Still colliders are not looked at by a step: what changes them has to reach the world.
TEST_F(TriggerTest, ZoneAndWalkerChangedAfterStandingStillAreSeenAtTheNextStep) {
  walk_to(3);
  step(300);
  EXPECT_TRUE(take("Zone").empty());
  // Half of 8 puts the zone's face at x = 4, past the walker's near side at 2.6; the size of 2 set
  // afterwards draws it back to 1.
  get<BoxCollider>("Zone").size = Vec3{8, 2, 2};
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Walker"}));
  get<BoxCollider>("Zone").size = Vec3{2, 2, 2};
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"leave:Walker"}));
  // Now the walker grows instead: its near side comes to 3 - 2.5 = 0.5, inside the zone's face at
  // 1.
  get<CapsuleCollider>("Walker").radius = 2.5f;
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Walker"}));
  get<CapsuleCollider>("Walker").radius = 0.4f;
  step(300);
  // Drops the leave caused by shrinking the radius again.
  take("Zone");
  // Carried by a parent that moves: the walker's own transform is never touched.
  SceneObject& cart = app->scenes().create_object("Cart");
  object("Walker")->set_parent(&cart);
  step(300);
  EXPECT_TRUE(take("Zone").empty());
  // The walker stands 3 m along x from the cart, so this brings it to the origin, inside the zone.
  cart.transform.local_position = Vec3{-3, 0, 0};
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Walker"}));
  // Placed by a query between steps, then left alone: the next step still sees the move, here
  // to just off the zone's corner, where their bounds still overlap.
  step(300);
  take("Zone");
  // Puts the walker at (1.3, 0, 1.3). Its bounds begin at 0.9 and overlap the zone's, which end at
  // 1, but the corner is √(0.3² + 0.3²) ≈ 0.42 m from its axis, more than the radius of 0.4. A
  // test of bounds alone would wrongly keep the contact.
  cart.transform.local_position = Vec3{-1.7f, 0, 1.3f};
  // The answer is not needed. The ray is there so that a query takes in the move first; the step
  // after it must not then count the walker as unmoved.
  world().raycast({0, 5, 0}, {0, -1, 0}, 10);
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"leave:Walker"}));
  step(300);
  EXPECT_TRUE(take("Zone").empty());
}

TEST_F(PhysicsTest, AHandlerMayDestroyBothSidesAndSwitchOffOthers) {
  add_scene("Mines", R"({"objects": [
    {"name": "Mine", "position": [1.5, 0, 0], "components": [{"type": "SphereCollider", "is_trigger": true}, {"type": "Destroyer"}]},
    {"name": "Zone", "position": [-1, 0, 0], "components": [{"type": "BoxCollider", "is_trigger": true, "size": [3, 3, 3]}, {"type": "ContactRecorder"}]},
    {"name": "Walker", "position": [10, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "ContactRecorder"}]}
  ]})");
  start("Mines");
  step();
  take("Zone");
  // The walker is 0.1 m past the zone's face at x = 0.5 and 0.9 m from the mine's centre, so its
  // sphere touches both triggers in the same step.
  object("Walker")->transform.set_position({0.6f, 0, 0});  // in the zone and on the mine
  step(3);
  EXPECT_EQ(object("Mine"), nullptr);
  EXPECT_EQ(object("Walker"), nullptr);
  // The zone hears the enter although the mine destroys the walker during that same step, and then
  // a leave with no stay between.
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Walker", "leave:Walker"}));
}

TEST_F(PhysicsTest, NothingMovesStepsOrTriggersWhileTheGameSpeedIsZero) {
  add_scene("Drop", R"({"objects": [
    {"name": "Zone", "position": [0, 5, 0], "components": [{"type": "BoxCollider", "is_trigger": true, "size": [4, 4, 4]},
                                                         {"type": "ContactRecorder"}]},
    {"name": "Ball", "position": [0, 10, 0], "components": [{"type": "SphereCollider"}, {"type": "RigidBody"}]}
  ]})");
  start("Drop");
  step();
  app->clock().set_game_speed(0);
  // The counter is compared after the pause, which shows that no step ran at all rather than that
  // steps ran without effect.
  long steps = world().steps();
  object("Ball")->transform.set_position({0, 5, 0});  // placed inside the zone while paused
  // Two seconds pass for the application, but at game speed 0 they add no time to the simulation.
  app->run_for(2);
  EXPECT_EQ(world().steps(), steps);
  EXPECT_EQ(object("Ball")->transform.position(), (Vec3{0, 5, 0}));
  EXPECT_TRUE(take("Zone").empty());
  app->clock().set_game_speed(1);
  // One step both reports the contact made during the pause and starts the ball falling from where
  // it was put.
  step();
  EXPECT_EQ(take("Zone"), (std::vector<std::string>{"enter:Ball"}));
  EXPECT_LT(object("Ball")->transform.position().y, 5.0f);
}

TEST_F(PhysicsTest, ADroppedBodyLandsOnTheFloorAndRestsWithoutCollidingAgain) {
  add_scene("Floor", R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 2},
                                                         {"type": "ContactRecorder"}]}
  ]})");
  start("Floor");
  // The crate falls 2 m, from y = 3 to 1, which takes about 0.64 s at 9.8 m/s², so it has landed
  // within this second.
  app->run_for(1);
  // Just the first event is checked, which leaves room for small bounces on landing.
  EXPECT_EQ(take("Crate").front(), "hit:Floor");
  app->run_for(2);
  // The floor's top is at 0.5 and the crate's half height adds another 0.5.
  EXPECT_NEAR(object("Crate")->transform.position().y, 1.0f, 0.05f);
  EXPECT_TRUE(take("Crate").empty());
}

// A firing range along +z for rays (Mist at 2, Glass at 3, Wall at 5, Target at 10), and around x
// = 20 a cluster on several layers for overlaps, far enough aside not to meet the rays.
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    add_scene("Range", R"({"objects": [
      {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]},
      {"name": "Target", "position": [0, 0, 10], "components": [{"type": "SphereCollider"}]},
      {"name": "Mist", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "is_trigger": true, "size": [4, 4, 1]}]},
      {"name": "Glass", "layer": 2, "position": [0, 0, 3], "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]}]},
      {"name": "Prop", "layer": 0, "position": [20, 0, 0], "components": [{"type": "SphereCollider"}]},
      {"name": "Player", "layer": 11, "position": [21, 0, 0], "components": [{"type": "SphereCollider"}]},
      {"name": "Soldier", "layer": 13, "position": [20, 0, 1], "components": [{"type": "SphereCollider"}]},
      {"name": "Alarm", "layer": 13, "position": [20, 1, 0], "components": [{"type": "SphereCollider", "is_trigger": true}]}
    ]})");
    start("Range");
  }
  // Keeps the order the query returned, so the comparisons check that order too.
  static std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->object().name);
    return out;
  }
};

TEST_F(QueryTest, ARayStopsAtTheWallPassingTriggersAndIgnoredLayers) {
  auto hit = world().raycast({0, 0, 0}, {0, 0, 1}, 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name, "Wall");
  // The wall is 1 m thick about z = 5, so its near face is at 4.5; the normal points back toward
  // the ray's start.
  EXPECT_NEAR(hit->distance, 4.5f, 0.01f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 0.01f);

  // An explicit mask brings in layer 2, which the default mask passes over.
  EXPECT_EQ(world().raycast({0, 0, 0}, {0, 0, 1}, 50, LayerMask::of({2}))->collider->object().name, "Glass");
  // A 4 m ray ends half a metre short of the wall, after crossing both the trigger and the glass.
  EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 4));
  // Takes effect for the very next query, with no step between.
  object("Wall")->set_active(false);
  EXPECT_EQ(world().raycast({0, 0, 0}, {0, 0, 1}, 50)->collider->object().name, "Target");
}

// An explosion's ray starts inside its own collider; it must not stop there.
TEST_F(QueryTest, ARayStartingInsideAColliderPassesOutOfIt) {
  auto from_wall = world().raycast({0, 0, 5}, {0, 0, 1}, 50);
  ASSERT_TRUE(from_wall);
  EXPECT_EQ(from_wall->collider->object().name, "Target");
  // Backwards from the target's centre, the ray meets the wall's far face at 5.5, again 4.5 m
  // away.
  auto from_ball = world().raycast({0, 0, 10}, {0, 0, -1}, 50);
  ASSERT_TRUE(from_ball);
  EXPECT_EQ(from_ball->collider->object().name, "Wall");
  EXPECT_NEAR(from_ball->distance, 4.5f, 0.01f);
}

TEST_F(QueryTest, ARaySeesAnObjectWhereCodeMovedIt) {
  // The target moves behind the ray's start to the other side, and no step runs before the query.
  object("Target")->transform.set_position({0, 0, -3});
  auto hit = world().raycast({0, 0, 0}, {0, 0, -1}, 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name, "Target");
}

TEST_F(QueryTest, OverlapSphereKeepsTheMaskedLayersAndTriggersOnlyWhenAsked) {
  // Prop is left out by its layer, Alarm because it is a trigger, although its layer 13 is in the
  // mask.
  EXPECT_EQ(names(world().overlap_sphere({20, 0, 0}, 3, LayerMask::of({11, 13}))),
            (std::vector<std::string>{"Player", "Soldier"}));
  EXPECT_EQ(names(world().overlap_sphere({20, 0, 0}, 3, LayerMask::of({13}), true)),
            (std::vector<std::string>{"Soldier", "Alarm"}));
  // With so small a radius just the prop at the centre is reached; the others stand 1 m or more
  // away.
  EXPECT_EQ(names(world().overlap_sphere({20, 0, 0}, 0.2f)), (std::vector<std::string>{"Prop"}));
}

// A cast region answers as the whole world does, whether a cast meets a face (worked out by the
// region itself), a turned box's edge, a round shape, starts touching or passes a trigger; and it
// still does once something moved, or for a cast that leaves the region.
TEST_F(PhysicsTest, ACastRegionAnswersAsTheWholeWorld) {
  add_scene("Yard", R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Crate", "position": [3, 0.5, 0], "rotation": [0, 30, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Post", "position": [-3, 1, 0], "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 2}]},
    {"name": "Ball", "position": [0, 0.5, 3], "components": [{"type": "SphereCollider"}]},
    {"name": "Zone", "position": [0, 1, -3], "components": [{"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 2]}]}
  ]})");
  start("Yard");
  struct Cast {
    Vec3 origin;
    Vec3 dir;
    float distance;
  };
  // All are cast with a sphere of radius 0.2. The first starts 1 m above the floor and touches
  // after 0.8 m. The crate's top is at y = 1, so a centre at 1.15 catches its edge while one at
  // 1.25 clears it by 0.05. The order matters: the ball's cast is used again below by its index,
  // 8.
  const Cast casts[] = {
      {{0, 1, 0}, {0, -1, 0}, 2},        // down onto the floor
      {{0, 2, 0}, {0, -1, 0}, 1},        // short of it
      {{0, 0.1f, 0}, {0, -1, 0}, 1},     // starting in it, going further in
      {{0, 0.1f, 0}, {0, 1, 0}, 1},      // starting in it, coming out
      {{0, 0.5f, 0}, {1, 0, 0}, 5},      // the turned crate's side
      {{3, 3, 0}, {0, -1, 0}, 5},        // its top
      {{0, 1.15f, 0}, {1, 0, 0}, 5},     // its rounded top edge
      {{0, 0.5f, 0}, {-1, 0, 0}, 5},     // the post
      {{0, 0.5f, 0}, {0, 0, 1}, 5},      // the ball
      {{0, 1, 0}, {0, 0, -1}, 5},        // through the zone to nothing
      {{0, 1.25f, 0}, {1, 0, 0}, 5},     // just over the crate
  };
  // Asks the region and the world the same question and compares the answers.
  auto same = [&](const CastRegion& region, const Cast& c, const std::string& what) {
    auto near = region.sphere_cast(c.origin, 0.2f, c.dir, c.distance);
    auto far = world().sphere_cast(c.origin, 0.2f, c.dir, c.distance);
    // A failure here leaves this lambda, not the test, before an empty result could be read; the
    // casts after it still run.
    ASSERT_EQ(near.has_value(), far.has_value()) << what;
    if (!far) return;
    EXPECT_EQ(near->collider, far->collider) << what;
    EXPECT_NEAR(near->distance, far->distance, 1e-3f) << what;
    // For unit normals this allows them to differ by about 2.5°.
    EXPECT_GT(dot(near->normal, far->normal), 0.999f) << what;
    EXPECT_LT(distance(near->point, far->point), 1e-2f) << what;
  };
  for (size_t i = 0; i < std::size(casts); ++i)
    same(world().cast_region({-10, -2, -10}, {10, 5, 10}), casts[i], "cast " + std::to_string(i));

  // Reaches just 1 m along z, while the ball stands at z = 3. The cast runs 5 m, so the region has
  // to answer for what lies outside it too.
  CastRegion small = world().cast_region({-1, -1, -1}, {1, 2, 1});
  same(small, casts[8], "a cast leaving the region");
  // The region was made while the ball was at z = 3. An answer from that moment would find nothing
  // in the half metre cast next.
  object("Ball")->transform.set_position({0, 0.5f, 0.8f});
  same(small, {{0, 0.5f, 0}, {0, 0, 1}, 0.5f}, "a cast after the ball moved into the region");
}

TEST_F(PhysicsTest, AnExplosionPushesAwayFromItsCentreAndNothingOutsideItsRadius) {
  add_scene("Blast", R"({"objects": [
    {"name": "Near", "position": [3.5, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "mass": 2, "use_gravity": false}]},
    {"name": "Behind", "position": [0, 0, -3.5], "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "use_gravity": false}]},
    {"name": "Far", "position": [7.5, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "use_gravity": false}]}
  ]})");
  start("Blast");
  for (auto* name : {"Near", "Behind", "Far"}) {
    auto& body = get<RigidBody>(name);
    // Scaling the force by the mass gives bodies of different mass the same change of speed: Near,
    // at mass 2, gets 30 and still ends at 7.5. The last argument, the upward modifier, is 0.
    body.add_explosion_force(15 * body.mass, {0, 0, 0}, 7, 0);
  }
  // Read before any step: the explosion changes the velocity at once.
  Vec3 near = get<RigidBody>("Near").velocity();
  EXPECT_NEAR(near.x, 7.5f, 1e-3f);  // 15 × (1 − 3.5/7)
  EXPECT_NEAR(near.y, 0.0f, 1e-3f);
  EXPECT_NEAR(get<RigidBody>("Behind").velocity().z, -7.5f, 1e-3f);
  // At 7.5 m the body's position is beyond the radius of 7, so its velocity stays exactly zero.
  EXPECT_EQ(get<RigidBody>("Far").velocity(), Vec3{});

  float x = object("Near")->transform.position().x;
  step(5);
  EXPECT_GT(object("Near")->transform.position().x, x);
  EXPECT_EQ(object("Far")->transform.position(), (Vec3{7.5f, 0, 0}));
}

TEST_F(PhysicsTest, TheUpwardModifierLiftsWhatItPushes) {
  add_scene("Lift", R"({"objects": [
    {"name": "Crate", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "use_gravity": false}]}
  ]})");
  start("Lift");
  // The blast is level with the crate, so without the modifier of 3 the push would have no upward
  // part.
  get<RigidBody>("Crate").add_explosion_force(10, {0, 0, 0}, 7, 3);
  EXPECT_GT(get<RigidBody>("Crate").velocity().y, 0.0f);
}

TEST_F(PhysicsTest, AForceActsForOneStepOnly) {
  add_scene("Push", R"({"objects": [
    {"name": "Puck", "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "use_gravity": false}]}
  ]})");
  start("Push");
  get<RigidBody>("Puck").add_force({50, 0, 0});
  step();
  EXPECT_NEAR(get<RigidBody>("Puck").velocity().x, 1.0f, 1e-3f);  // 50 N × 0.02 s / 1 kg
  // If the force went on acting, three more steps would bring the speed to 4.
  step(3);
  EXPECT_NEAR(get<RigidBody>("Puck").velocity().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, MovingABodyByCodePlacesItAndKeepsItsVelocity) {
  add_scene("Fall", R"({"objects": [
    {"name": "Ball", "position": [0, 10, 0], "components": [{"type": "SphereCollider"}, {"type": "RigidBody"}]}
  ]})");
  start("Fall");
  // Gives the ball a falling speed to keep, about 2 m/s after 0.2 s at 9.8 m/s².
  step(10);
  auto& ball = get<RigidBody>("Ball");
  float falling = ball.velocity().y;
  ball.move_to({5, 20, 0});
  step();
  Vec3 at = object("Ball")->transform.position();
  EXPECT_FLOAT_EQ(at.x, 5);
  // One step at the kept speed drops it about 0.04 m. Had the velocity been cleared, the drop
  // would be about 0.004 m, outside the tolerance of 0.02.
  EXPECT_NEAR(at.y, 20 + falling * 0.02f, 0.02f);
  EXPECT_LT(ball.velocity().y, falling);
}

TEST_F(PhysicsTest, TheSameRunGivesTheSameResultEveryTime) {
  auto run = [this] {
    // Ends the old application before the new one is built; the assignment alone would have both
    // alive for a moment.
    app.reset();
    app = std::make_unique<Application>();
    add_scene("Pile", R"({"objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "A", "position": [0, 2, 0], "rotation": [10, 20, 30], "components": [{"type": "BoxCollider"}, {"type": "RigidBody"}]},
      {"name": "B", "position": [0.3, 3.2, 0.2], "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "mass": 3}]}
    ]})");
    start("Pile");
    app->run_for(0.5);
    // A blast in the middle of the run adds a sudden change to the falling and colliding that have
    // to repeat.
    get<RigidBody>("B").add_explosion_force(20, {0, 0.5f, 0}, 5, 1);
    app->run_for(1.5);
    return std::pair{object("A")->transform.position(), object("B")->transform.position()};
  };
  auto first = run();
  auto second = run();
  // Compared exactly, without a tolerance: the smallest difference between the runs after two
  // seconds is a failure.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace fl
