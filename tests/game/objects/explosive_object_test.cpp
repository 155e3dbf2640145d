/*
 * Sets off explosives in small scenes and checks the chain that follows: damage empties the hit
 * points, a short delay passes, the blast hurts what it can reach, and the clean-up waits for the
 * sound to end. Each test joins JSON object strings, loads them through scene(), applies damage
 * and runs time up to the stage it wants to see. The mission counters and ExplosiveObject::counter
 * are static, so a test sets the mission counts it depends on after loading. Drums stand more than
 * 7 units apart wherever one must not hurt another.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/render/mesh_renderer.h"
#include "framework/object_pool.h"
#include "framework/props.h"
#include "game/mission/level_handling.h"
#include "game/objects/explosive_object.h"
#include "support/app_test.h"

namespace {

using n_level_handeling::level_handeling;

// Doubled braces are literal braces to fmt. The extra text lands straight after the blastMask
// list, so it must begin with a comma.
std::string drum(const std::string& name, float x, float hp = 100, const std::string& extra = "") {
  return fmt::format(R"({{"name": "{}", "position": [{}, 0.5, 0], "components": [
    {{"type": "BoxCollider"}}, {{"type": "MeshRenderer", "mesh": "cylinder"}},
    {{"type": "AudioSource", "clip": "explosion"}},
    {{"type": "ExplosiveObject", "hitPoints": {}, "blastMask": [0, 11, 13]{}}}]}})",
                     name, x, hp, extra);
}

// A tough prop that records the damage it takes.
std::string target(const std::string& name, float x, float z = 0) {
  return fmt::format(R"({{"name": "{}", "position": [{}, 0.5, {}], "components": [
    {{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}}, {{"type": "Breakable", "hit_points": 1000}}]}})",
                     name, x, z);
}

class ExplosiveObjectTest : public fl::testing::AppTest {
 protected:
  // Takes objects already joined by commas. The level_end scene is registered too because
  // completing the mission loads it by name.
  void scene(const std::string& objects) {
    add_scene("blast", "{\"objects\": [" + objects + "]}");
    add_scene("level_end", R"({"objects": []})");
    start("blast");
    run_frames(1);
  }
  ExplosiveObject& explosive(const std::string& name) { return get<ExplosiveObject>(name); }
  // Works only for objects made by target(), which start at 1000 hit points; that is more than one
  // blast can take, so the prop survives to be read.
  float taken(const std::string& name) { return 1000 - get<fw::Breakable>(name).hit_points; }
  // The longest the explosion sound can last: its pitch goes as low as 0.75.
  double sound() { return app->audio().clip_length("explosion") / 0.75; }
};

// The 60 and 40 points add up to exactly the 100 it has, so reaching zero is enough. The detonated
// flag is set inside the call, while the sound and the hidden mesh come with the blast, between
// 0.15 and 0.25 s later.
TEST_F(ExplosiveObjectTest, DetonatesWhenDamageTakesItToZeroAfterItsDelay) {
  scene(drum("Drum", 0));
  explosive("Drum").ApplyDamage(60);
  EXPECT_FALSE(explosive("Drum").detonated);
  explosive("Drum").ApplyDamage(40);
  EXPECT_TRUE(explosive("Drum").detonated);
  run_for(0.15);
  EXPECT_FALSE(explosive("Drum").audioPlayed);
  run_for(0.1);
  EXPECT_TRUE(explosive("Drum").audioPlayed);
  EXPECT_FALSE(get<fl::MeshRenderer>("Drum").enabled());
}

// Damage is 200 * (1 - distance / 7): about 171 at 1 unit and 100 at 3.5. The targets lie in
// different directions so that none of them shields another.
TEST_F(ExplosiveObjectTest, BlastFallsOffWithDistanceAndStopsBelowOnePoint) {
  scene(drum("Drum", 0) + "," + target("Close", 1, 0) + "," + target("Mid", 0, 3.5f) + "," + target("Edge", -6.99f, 0));
  explosive("Drum").ApplyDamage(100);
  run_for(0.3);
  EXPECT_NEAR(taken("Close"), 200 * (1 - 1.0f / 7), 0.5f);
  EXPECT_NEAR(taken("Mid"), 100, 0.5f);
  EXPECT_EQ(taken("Edge"), 0) << "about 0.29 points is below 1: nothing";
}

// Without the wall a target 4 units away would take 200 * (1 - 4 / 7), about 86 points, so the
// zero is not due to distance.
TEST_F(ExplosiveObjectTest, AWallInBetweenStopsTheBlast) {
  scene(drum("Drum", 0) + "," + target("Hidden", 4) +
        R"(, {"name": "Wall", "position": [2, 0.5, 0], "components": [{"type": "BoxCollider", "size": [0.3, 3, 3]}]})");
  explosive("Drum").ApplyDamage(100);
  run_for(0.3);
  EXPECT_EQ(taken("Hidden"), 0);
}

// At 5 units the blast deals about 57 points. B keeps about 43 of its 100, while C has only 50 and
// detonates.
TEST_F(ExplosiveObjectTest, ABlastSetsOffANeighbourOnlyWhenItIsWeakEnough) {
  scene(drum("A", 0) + "," + drum("B", 5) + "," + drum("C", -5, 50));
  explosive("A").ApplyDamage(100);
  run_for(0.25);
  EXPECT_NEAR(explosive("B").hitPoints, 100 - 200 * (1 - 5.0f / 7), 0.5f);
  EXPECT_FALSE(explosive("B").detonated);
  EXPECT_TRUE(explosive("C").detonated);
  run_for(0.25);
  EXPECT_TRUE(explosive("C").audioPlayed) << "0.2 s after the blast reached it";
}

// The drums are 20 units apart, so each goes off from its own damage. The count drops only after
// the sounds end, and with no soldiers left the zero completes the mission; the next scene becomes
// active a frame later.
TEST_F(ExplosiveObjectTest, LastDrumWinsWhenItsSoundEndsNotAtTheBlast) {
  scene(drum("A", 0) + "," + drum("B", 20));
  level_handeling::i_totSoldier = 0;
  level_handeling::i_totDrum = 2;
  explosive("A").ApplyDamage(100);
  explosive("B").ApplyDamage(100);
  run_for(0.3);
  EXPECT_EQ(level_handeling::i_totDrum, 2);
  run_for(sound() + 0.3);
  EXPECT_EQ(level_handeling::i_totDrum, 0);
  EXPECT_TRUE(level_handeling::is_complete);
  run_frames(1);
  EXPECT_EQ(app->scenes().active_scene_name(), "level_end");
}

TEST_F(ExplosiveObjectTest, DrumCountNeverGoesBelowZeroSoSoldiersCanStillWin) {
  scene(drum("Late", 0));
  level_handeling::i_totDrum = 0;  // the bomb sequence already zeroed it
  // Soldiers still alive keep the mission from completing while the test waits out the sound.
  level_handeling::i_totSoldier = 3;
  explosive("Late").ApplyDamage(100);
  run_for(0.3 + sound() + 0.3);
  EXPECT_EQ(level_handeling::i_totDrum, 0);
}

// After its sound a pooled explosive stays in the scene with full hit points and a cleared flag,
// ready for another use. With no soldiers and one drum left, counting it by mistake would complete
// the mission.
TEST_F(ExplosiveObjectTest, PooledExplosiveIsResetAndNeverCounts) {
  scene(drum("Pooled", 0, 100, R"(, "objectPoolIndex": 1)"));
  level_handeling::i_totSoldier = 0;
  level_handeling::i_totDrum = 1;
  explosive("Pooled").ApplyDamage(100);
  run_for(0.3 + sound() + 0.3);
  EXPECT_EQ(level_handeling::i_totDrum, 1);
  EXPECT_EQ(ExplosiveObject::counter, 0);
  EXPECT_FALSE(level_handeling::is_complete);
  EXPECT_FALSE(explosive("Pooled").detonated);
  EXPECT_EQ(explosive("Pooled").hitPoints, 100);
}

TEST_F(ExplosiveObjectTest, TheBombSetsOffEveryActiveExplosiveOnce) {
  scene(drum("A", 0) + "," + drum("B", 30) + "," + drum("C", 60));
  // C is still inside its delay when the bomb flag arrives, so this covers an explosive reached by
  // both triggers. At 30 units apart no blast can set off the next drum.
  explosive("C").ApplyDamage(100);  // already going off by damage
  level_handeling::is_bomb_placed = true;
  run_frames(1);
  for (auto* name : {"A", "B", "C"}) EXPECT_TRUE(explosive(name).is_chk) << name;
  run_for(0.3);
  for (auto* name : {"A", "B", "C"}) EXPECT_TRUE(explosive(name).audioPlayed) << name;
}

TEST_F(ExplosiveObjectTest, TheThirdDestroyedExplosiveSwitchesItsTanksOn) {
  scene(drum("A", 0, 100, R"(, "tanks": "Tanks1")") + "," + drum("B", 30, 100, R"(, "tanks": "Tanks2")") + "," +
        drum("C", 60, 100, R"(, "tanks": "Tanks3")") +
        R"(, {"name": "Tanks1", "active": false}, {"name": "Tanks2", "active": false}, {"name": "Tanks3", "active": false})");
  level_handeling::i_totSoldier = 5;
  // Each explosive is allowed to finish before the next is hit, so the order of destruction is
  // certain and C is the third. Only the third one's own tanks are switched on, not those of the
  // first two.
  for (auto* name : {"A", "B", "C"}) {
    explosive(name).ApplyDamage(100);
    run_for(0.3 + sound() + 0.5);
  }
  EXPECT_FALSE(active("Tanks1"));
  EXPECT_FALSE(active("Tanks2"));
  EXPECT_TRUE(active("Tanks3"));
  EXPECT_EQ(object("A"), nullptr) << "destroyed half a second after its sound";
}

}  // namespace

// Marks hang below the object they were placed on, so destroying the drum would take them along
// unless they are handed back first. Three of the pool's four marks are used, so none has to be
// recycled during the test.
TEST_F(ExplosiveObjectTest, TheCleanUpHandsTheBulletMarksOnItBackToThePool) {
  scene(drum("Drum", 0) + "," + drum("Other", 20) +
        R"(, {"name": "Marks", "components": [{"type": "ObjectPool", "bullet_marks": 4}]})");
  level_handeling::i_totSoldier = 5;  // the mission goes on after the blast
  auto* pool = fw::ObjectPool::keeping_marks();
  ASSERT_NE(pool, nullptr);
  fl::SceneObject* drum_object = object("Drum");
  fw::BulletMark* on_drum[] = {pool->place_mark(*drum_object, {0, 0.5f, -0.5f}, {0, 0, -1}, 0.1f, {0, 0, 0, 1}),
                               pool->place_mark(*drum_object, {0.2f, 0.6f, -0.5f}, {0, 0, -1}, 0.1f, {0, 0, 0, 1})};
  fw::BulletMark* on_other = pool->place_mark(*object("Other"), {20, 0.5f, -0.5f}, {0, 0, -1}, 0.1f, {0, 0, 0, 1});
  ASSERT_TRUE(on_drum[0] && on_drum[1] && on_other);
  // These references are tested after the drum is gone, when a plain pointer could not tell
  // whether its mark still exists.
  fl::Ref<fl::SceneObject> kept[] = {on_drum[0]->object().ref(), on_drum[1]->object().ref()};
  explosive("Drum").ApplyDamage(100);
  // The last second covers the end of the sound and the half-second wait before the drum is
  // destroyed.
  run_for(0.3 + sound() + 1);
  EXPECT_EQ(object("Drum"), nullptr);
  for (auto& mark : kept) {
    ASSERT_TRUE(mark) << "a mark goes back to the pool, not down with the drum";
    EXPECT_EQ(mark->parent()->parent(), object("Marks")) << "its holder is under the pool";
    EXPECT_FALSE(mark->parent()->active_self());
    EXPECT_FALSE(mark->active_self());
  }
  EXPECT_TRUE(on_other->object().active_in_hierarchy()) << "another object's mark stays";
}

TEST_F(ExplosiveObjectTest, PlacedExplosivesLeaveWrecksAndScorchesButAPooledOneNoWreck) {
  // A tank's look is the model its blast takes away.
  const std::string tank = R"({"name": "Tank", "position": [-20, 1, 0], "components": [
    {"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "AudioSource", "clip": "explosion"},
    {"type": "ExplosiveObject", "blastMask": [0, 11, 13], "destroy_obj": "Tank/Model"}], "children": [
    {"name": "Model", "position": [0, -1, 0], "components": [{"type": "MeshRenderer", "model": "fuel_tank"}]}]})";
  // The floor box is 1 high and centred at -0.5, so its top lies at y = 0. The player stands 30
  // units off, outside every blast.
  scene(R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [100, 1, 100], "center": [0, -0.5, 0]}]},
           {"name": "Player", "template": "templates/player.json", "position": [0, 0, -30]},)" +
        drum("Drum", 0) + "," + drum("Pooled", 40, 100, R"(, "objectPoolIndex": 1)") + "," + tank);
  for (auto* name : {"Drum", "Pooled", "Tank"}) explosive(name).ApplyDamage(100);
  run_for(0.3);
  std::map<std::string, fl::SceneObject*> wrecks;  // by what they look like
  // Wrecks share one name, so they are found by scanning the live components and told apart by
  // model, or by mesh where no model is set.
  for (auto& h : app->scenes().live_components())
    if (auto* look = dynamic_cast<fl::MeshRenderer*>(h.get()); look && look->object().name == "Wreck")
      wrecks[look->model.empty() ? look->mesh : look->model] = &look->object();
  ASSERT_EQ(wrecks.size(), 2u) << "the drum's and the tank's, not the pooled drum's";
  ASSERT_TRUE(wrecks.count("cylinder") && wrecks.count("fuel_tank"));
  // The drum's centre was at 0.5 and its wreck rests at about 0.3. The tank stood at y = 1 with
  // its model 1 lower, which puts that wreck at 0.
  EXPECT_LT(fl::distance(wrecks["cylinder"]->transform.position(), {0, 0.3f, 0}), 0.1f) << "slumped where it stood";
  EXPECT_LT(fl::distance(wrecks["fuel_tank"]->transform.position(), {-20, 0, 0}), 0.1f) << "on the model's base";
  // The pooled drum leaves no wreck but does leave a scorch, hence three marks against two wrecks.
  EXPECT_EQ(object("Floor")->get_components_in_children<fw::BulletMark>().size(), 3u) << "one under each blast";
}
