#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/app_setup.h"
#include "app/playtest/playtest_player.h"
#include "app/playtest/playtest_run.h"
#include "app/playtest/playtest_table.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "game/mission/level_handling.h"
#include "support/app_test.h"

namespace fl::playtest {
namespace {

float ground_distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

AppConfig shipped_config(const std::string& dir) { return make_app_config(dir, false); }

// A solid piece of the level (not a character, not something that moves by physics) the capsule
// of the player overlaps above the feet's step: a ledge lower than that (a stair's foot met from
// its side) is walked up, not a wall.
bool inside_the_level(Application& app, const fw::PlayerController& player) {
  constexpr float kStep = 0.3f;
  Vec3 feet = player.object().transform.position();
  float r = player.radius - 0.1f;
  for (float up : {kStep + r, player.height / 2, player.height - player.radius})
    for (Collider* c : app.physics().overlap_sphere(feet + Vec3{0, up, 0}, r, LayerMask::of({0})))
      if (!c->object().get_component<RigidBody>()) return true;
  return false;
}

struct Case {
  int mode;
  const char* skill;
  uint64_t seed;
};

class PlaytestRunTest : public ::testing::TestWithParam<Case> {};

// Over a whole run, frame by frame: never faster than the run speed over the ground, never ending
// a frame inside a wall, never turning the view faster than the skill's rate.
TEST_P(PlaytestRunTest, KeepsToWhatAPlayerCanDoEveryFrame) {
  const Case& c = GetParam();
  RunSetup setup{c.mode, 1, 1, *skill_named(c.skill), c.seed};
  bool have_last = false;
  Vec3 last_at, last_view;
  int frames = 0;
  float fastest = 0, fastest_turn = 0;
  RunResult result = play_run(setup, shipped_config, [&](Application& app, const PlaytestPlayer& bot) {
    if (::testing::Test::HasFatalFailure()) return;  // the first frame that broke a limit says it
    auto* player = fw::PlayerController::current();
    bool playing = player && !player->dead() && n_level_handeling::level_handeling::is_time;
    if (!playing) {
      have_last = false;
      return;
    }
    Vec3 at = player->object().transform.position(), view = player->camera->transform.forward();
    float dt = static_cast<float>(app.clock().frame_time());
    if (have_last && dt > 0) {
      ++frames;
      float speed = ground_distance(at, last_at) / dt;
      fastest = std::max(fastest, speed);
      ASSERT_LE(speed, player->run_speed + 1e-3f) << "frame " << app.clock().frame_count();
      float turn = std::acos(std::clamp(dot(view, last_view), -1.0f, 1.0f)) * 180 / 3.14159265f / dt;
      fastest_turn = std::max(fastest_turn, turn);
      ASSERT_LE(turn, bot.skill().turn_rate + 0.5f) << "frame " << app.clock().frame_count();
    }
    ASSERT_FALSE(inside_the_level(app, *player)) << "frame " << app.clock().frame_count() << " at " << at.x << ","
                                                 << at.y << "," << at.z;
    last_at = at;
    last_view = view;
    have_last = true;
  });
  EXPECT_GT(frames, 600) << "the run hardly played";
  EXPECT_GT(fastest, 3) << "it never walked";
  EXPECT_GT(fastest_turn, 30) << "it never turned";
  EXPECT_FALSE(result.cause.empty());
}

INSTANTIATE_TEST_SUITE_P(LevelOneOfEachMode, PlaytestRunTest,
                         ::testing::Values(Case{1, "novice", 1}, Case{1, "regular", 2}, Case{2, "novice", 3},
                                           Case{2, "regular", 4}));

TEST(PlaytestRun, TheSameSeedPlaysTheSameLine) {
  RunSetup setup{2, 1, 1, *skill_named("novice"), 7};
  EXPECT_EQ(result_line(setup, play_run(setup, shipped_config)), result_line(setup, play_run(setup, shipped_config)));
}

// With every soldier struck down as he comes, what is left is the objective the briefing names:
// a hostage up in the barn's loft, a bomb to defuse, a pilot to reach. The minimap shows where,
// not on which floor; the player finds the way up and plays it through.
TEST(PlaytestRun, PlaysTheObjectiveLeftWhenTheSoldiersAreDown) {
  for (int level : {3, 6, 7}) {
    RunSetup setup{1, level, 1, *skill_named("regular"), 1};
    RunResult result = play_run(setup, shipped_config, [](Application& app, const PlaytestPlayer&) {
      if (!n_level_handeling::level_handeling::is_time) return;
      fw::Hit fatal;
      fatal.damage = 10000;
      for (fw::EnemyHealth& soldier : app.scenes().live<fw::EnemyHealth>())
        if (soldier.object().active_in_hierarchy() && !soldier.dead()) soldier.hit(fatal);
    });
    EXPECT_EQ(result.outcome, RunResult::Outcome::won) << result_line(setup, result);
  }
}

TEST(PlaytestPlan, ReadsTheCommandAndNamesWhatIsWrong) {
  PlaytestPlan plan;
  ASSERT_EQ(read_plan("2", "3", "all", "novice", "4-6", 3, plan), "");
  EXPECT_EQ(plan.modes, std::vector<int>{2});
  EXPECT_EQ(plan.levels, std::vector<int>{3});
  EXPECT_EQ(plan.difficulties, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(plan.skills.size(), 1u);
  EXPECT_EQ(plan.skills[0].name, "novice");
  EXPECT_EQ(plan.first_seed, 4u);
  EXPECT_EQ(plan.last_seed, 6u);
  struct Bad {
    const char *mode, *level, *difficulty, *skill, *seeds;
    int jobs;
    const char* named;
  };
  for (const Bad& b : {Bad{"3", "all", "normal", "all", "1-10", 0, "--mode 3"},
                       Bad{"all", "0", "normal", "all", "1-10", 0, "--level 0"},
                       Bad{"all", "x", "normal", "all", "1-10", 0, "--level x"},
                       Bad{"all", "all", "brutal", "all", "1-10", 0, "--difficulty brutal"},
                       Bad{"all", "all", "normal", "expert", "1-10", 0, "--skill expert"},
                       Bad{"all", "all", "normal", "all", "10-1", 0, "--seeds 10-1"},
                       Bad{"all", "all", "normal", "all", "1-", 0, "--seeds 1-"},
                       Bad{"all", "all", "normal", "all", "1-10", -1, "--jobs -1"}}) {
    std::string why = read_plan(b.mode, b.level, b.difficulty, b.skill, b.seeds, b.jobs, plan);
    EXPECT_NE(why.find(b.named), std::string::npos) << "\"" << why << "\" does not name " << b.named;
  }
}

// A soldier behind a wall that splits the ground in two: the player cannot see him, cannot walk
// round to him, and he stays where he is.
class HiddenSoldierTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("hidden", R"({"objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]},
      {"name": "Wall", "position": [0, 2, 8], "components": [{"type": "BoxCollider", "size": [60, 4, 0.6]}]},
      {"name": "Player", "template": "templates/player.json"},
      {"name": "Soldier", "template": "templates/soldier.json", "position": [3, 0, 16], "rotation": [0, 180, 0],
       "override": {".": {"EnemyBrain": {"sight_range": 1, "hearing_range": 1, "move_speed": 0}}}}
    ]})");
    start("hidden");
    run_frames(2);
  }

  // Plays `seconds`; true when it aimed or fired at the soldier, or took him for a contact.
  bool went_for_him(PlaytestPlayer& bot, double seconds) {
    bool went = false;
    SceneObject* soldier = object("Soldier");
    for (double end = app->clock().game_time() + seconds; app->clock().game_time() < end;) {
      bot.think();
      if (const Contact* t = bot.target(); t && t->soldier == soldier) went = true;
      if (app->input().held(Key::MouseLeft)) went = true;
      for (const Contact& c : bot.senses().contacts())
        if (c.soldier == soldier || ground_distance(c.at, soldier->transform.position()) < 6) went = true;
      app->run_frame();
    }
    return went;
  }
};

TEST_F(HiddenSoldierTest, IsLeftAloneUntilHeardAndFoughtOnceSeen) {
  PlaytestPlayer bot(*app, *skill_named("regular"), 1);
  EXPECT_FALSE(went_for_him(bot, 8)) << "it went for a soldier it had neither seen nor heard";

  // He fires: the player hears where from, roughly.
  object("Soldier/Gun")->get_component<AudioSource>()->play();
  bot.think();
  Vec3 him = object("Soldier")->transform.position(), me = object("Player")->transform.position();
  auto heard = std::find_if(bot.senses().contacts().begin(), bot.senses().contacts().end(),
                            [](const Contact& c) { return c.from == Contact::From::sound; });
  ASSERT_NE(heard, bot.senses().contacts().end()) << "the shot was not heard";
  Vec3 heard_way = heard->at - me, his_way = him - me;
  heard_way.y = his_way.y = 0;
  EXPECT_GT(dot(heard_way.normalized(), his_way.normalized()), std::cos(45 * 3.14159265f / 180)) << "heard from the wrong side";
  app->run_frame();

  // The wall goes: now it sees him, turns to him and fires.
  object("Wall")->set_active(false);
  bool aimed = false, fired = false;
  for (int i = 0; i < 300 && !fired; ++i) {
    bot.think();
    if (const Contact* t = bot.target(); t && t->soldier == object("Soldier")) aimed = true;
    fired = app->input().held(Key::MouseLeft);
    app->run_frame();
  }
  EXPECT_TRUE(aimed);
  EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace fl::playtest
