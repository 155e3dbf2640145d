// Particle systems keep a fixed pool that new bursts take over from old ones, age in game time, and
// draw their chances from a source of their own.
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/render/lights.h"
#include "support/app_test.h"

namespace fl {
namespace {

class ParticlesTest : public testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("Fx", R"({"objects": [
      {"name": "Sparks", "components": [{"type": "ParticleSystem", "capacity": 8, "additive": true}]},
      {"name": "Lamp", "components": [{"type": "PointLight", "fade": 10}]}]})");
    start("Fx");
    run_frames(1);
  }
  ParticleSystem& sparks() { return get<ParticleSystem>("Sparks"); }
  static ParticleBurst burst(int count, float life) {
    ParticleBurst b;
    b.count = count, b.life_min = b.life_max = life, b.speed_min = 1, b.speed_max = 2, b.gravity = 10;
    return b;
  }
};

TEST_F(ParticlesTest, ThePoolIsBoundedAndOldOnesMakeWay) {
  sparks().emit(burst(6, 1));
  run_for(0.5);
  sparks().emit(burst(6, 1));  // two more than there is room for: two of the old ones make way
  ASSERT_EQ(sparks().particles().size(), 8u);
  int young = 0;
  for (auto& p : sparks().particles()) young += p.age == 0 ? 1 : 0;
  EXPECT_EQ(young, 6);
  run_for(0.55);
  EXPECT_EQ(sparks().particles().size(), 6u) << "the first burst's have run their second";
  for (auto& p : sparks().particles()) EXPECT_LT(p.velocity.y, 2 - 10 * 0.5f) << "gravity pulls them down";
  run_for(0.5);
  EXPECT_TRUE(sparks().particles().empty());
}

TEST_F(ParticlesTest, EffectsNeverMoveTheGamesChances) {
  Random before = app->random();
  sparks().emit(burst(8, 1));
  EXPECT_EQ(app->random().next(), before.next());
}

TEST_F(ParticlesTest, AFlashFadesOut) {
  auto& lamp = get<PointLight>("Lamp");
  lamp.flash(2);
  run_for(0.1);
  EXPECT_NEAR(lamp.intensity, 1, 0.05f);
  run_for(0.2);
  EXPECT_EQ(lamp.intensity, 0);
}

}  // namespace
}  // namespace fl
