// The script command that hands the running game to the playtest player for a while, so a script
// (or a screenshot's script) can show a moment of its play: `playtest novice 30`.
#include "app/playtest/playtest_player.h"
#include "app/playtest/skill.h"
#include "app/script_runner.h"
#include "engine/app/application.h"

namespace fl {

namespace {

std::string check_playtest(const std::vector<std::string>& a) {
  if (!playtest::skill_named(a[0])) return "expected novice or regular, got \"" + a[0] + "\"";
  float s;
  return parse_float(a[1], s) && s > 0 ? "" : "expected a number of seconds, got \"" + a[1] + "\"";
}

// Plays until the seconds are up (unscaled, so a pause cannot hold it) or the scene changes; the
// game's seed seeds it too.
std::string playtest_command(Application& app, const std::vector<std::string>& a) {
  float seconds = 0;
  parse_float(a[1], seconds);
  playtest::PlaytestPlayer bot(app, *playtest::skill_named(a[0]), app.random().next());
  const std::string scene = app.scenes().active_scene_name();
  for (double end = app.clock().real_time() + seconds; app.clock().real_time() < end && !app.quit_requested();) {
    if (app.scenes().active_scene_name() != scene || app.scenes().load_pending()) break;
    bot.think();
    app.run_frame();
  }
  return "";
}

}  // namespace

FL_SCRIPT_COMMAND(playtest, {"playtest", 2, 2, "playtest novice|regular SECONDS", check_playtest, playtest_command})

}  // namespace fl
