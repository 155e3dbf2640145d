// Explosives across missions: the count of destroyed explosives that switches the next group on
// starts again with every mission, so leftovers of an earlier mission never switch it early.
#include <gtest/gtest.h>

#include "game/objects/explosive_object.h"
#include "mission_fixture.h"

namespace mission_test {
namespace {

// Level 1 with four drums to destroy, each able to switch the group "Data1/Tanks" on; three of
// them are blown up here, so the mission stays on.
std::string drums_mission() {
  json scene = json::parse(mission_scene({Level{.soldiers = 0, .next_wave = {}, .drums = true, .drum_count = 4}}));
  for (auto& o : scene["objects"]) {
    if (o["name"] != "Data1") continue;
    json children = json::array({{{"name", "Tanks"}, {"active", false}}});
    for (int i = 0; i < 4; ++i)
      children.push_back({{"name", "Drum" + std::to_string(i)},
                          {"position", {40.0 + 10 * i, 0.5, 40}},
                          {"components", json::array({{{"type", "BoxCollider"}},
                                                      {{"type", "AudioSource"}, {"clip", "explosion"}},
                                                      {{"type", "ExplosiveObject"}, {"tanks", "Data1/Tanks"}}})}});
    o["children"] = children;
  }
  return scene.dump();
}

class MissionExplosivesTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    add_scene("Mode1", drums_mission());
    prefs().set(keys::SelectMode, 1);
    prefs().set(keys::SelectLevel, 1);
  }
  // Confirms the instructions of the mission just loaded, which switches its drums on.
  void confirm_instructions() {
    run_frames(1);
    lh::is_time = true;
    run_frames(2);
  }
  // Blows the drum up and waits until its sound has ended and it has been counted.
  void destroy(const std::string& drum) {
    get<ExplosiveObject>("Data1/" + drum).ApplyDamage(1000);
    run_for(0.2 + app->audio().clip_length("explosion") / 0.75 + 0.3);
  }
};

TEST_F(MissionExplosivesTest, ASecondMissionCountsDestroyedExplosivesFromZero) {
  start("Mode1");
  confirm_instructions();
  destroy("Drum0");
  destroy("Drum1");
  ASSERT_EQ(ExplosiveObject::counter, 2);

  // The mission is left with two drums counted; the next one starts afresh.
  app->scenes().load("Mode1");
  confirm_instructions();
  EXPECT_EQ(ExplosiveObject::counter, 0);
  destroy("Drum0");
  EXPECT_EQ(ExplosiveObject::counter, 1);
  EXPECT_FALSE(object("Data1/Tanks")->active_self()) << "the first drum of this mission is not the third";
  destroy("Drum1");
  destroy("Drum2");
  EXPECT_TRUE(object("Data1/Tanks")->active_self());
}

}  // namespace
}  // namespace mission_test
