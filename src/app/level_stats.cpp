/*
 * Runs a mission scene in an application of its own, brings it to the state to be measured, then
 * gives its geometry, the player's position and the soldiers' posts to the survey and prints the
 * result. Level 1 is started first, because the number of levels can be read only from a running
 * mission; a higher level is then stored in the preferences and the scene loaded again. Level 0
 * switches off both objects of every level, so that the shared map alone is measured. Failures
 * return 1 before any figure is printed.
 */
#include "app/level_stats.h"

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/nav/nav_mesh.h"
#include "framework/enemy_health.h"
#include "framework/level_navigation.h"
#include "framework/level_survey.h"
#include "framework/player_controller.h"
#include "game/mission/level_handling.h"
#include "game/state/keys.h"

namespace fl {

namespace {

using n_level_handeling::level_handeling;

// Where the soldiers of one level's content stand when it starts, every wave and squad included.
void add_posts(const SceneObject& content, std::vector<Vec3>& posts) {
  // The `true` takes in inactive objects. For the map alone it is essential, since each level's
  // content has been switched off just before its soldiers are collected.
  for (fw::EnemyHealth* soldier : content.get_components_in_children<fw::EnemyHealth>(true))
    posts.push_back(soldier->object().transform.position());
}

}  // namespace

int run_levelstats(const std::string& scene, int level, std::ostream& out, std::ostream& err) {
  Application app;
  app.prefs().set(keys::SelectLevel, 1);  // a level the scene has, whatever it holds
  app.start(scene);
  app.run_frames(1);
  auto missions = app.scenes().live<level_handeling>();
  if (missions.begin() == missions.end()) {
    err << "fireline levelstats: " << scene << " is not a mission scene (it has no level_handeling)\n";
    return 1;
  }
  const int levels = static_cast<int>((*missions.begin()).mode_level.size());
  if (level > levels) {
    err << fmt::format("fireline levelstats: {} has levels 1 to {}, not {}\n", scene, levels, level);
    return 1;
  }
  // Level 1 is already running, and so is what level 0 needs; only a higher level has to be stored
  // before the scene is loaded again.
  if (level > 1) {
    app.prefs().set(keys::SelectLevel, level);
    app.scenes().load(scene);
    app.run_frames(1);
  }
  level_handeling& mission = *app.scenes().live<level_handeling>().begin();
  std::vector<Vec3> posts;
  if (level == 0) {
    for (int k = 0; k < levels; ++k) {
      mission.mode_level[k]->set_active(false);
      mission.mode_data[k]->set_active(false);
      add_posts(*mission.mode_data[k], posts);
    }
  } else {
    level_handeling::is_time = true;  // the briefing confirmed: the level's content comes on
    app.run_frames(2);
    // Levels count from 1 and the list from 0: level 3 is entry 2.
    add_posts(*mission.mode_data[level - 1], posts);
  }
  const fw::PlayerController* player = fw::PlayerController::current();
  if (!player) {
    err << "fireline levelstats: " << scene << " puts no player on the map\n";
    return 1;
  }
  std::unique_ptr<NavMesh> mesh;
  try {
    mesh = NavMesh::build(fw::level_geometry(app.scenes()));
  } catch (const NavError& e) {
    err << "fireline levelstats: " << e.what() << "\n";
    return 1;
  }
  const fw::LevelFigures f = fw::survey_level(*mesh, app.physics(), player->object().transform.position(), posts);
  out << (level ? fmt::format("{} level {}\n", scene, level) : fmt::format("{}, the map alone\n", scene));
  out << fmt::format("walkable area      {:.0f} m2\n", f.walkable_m2);
  out << fmt::format("under a roof       {:.1f} %\n", 100 * f.roofed_share);
  out << fmt::format("height levels      {}\n", f.height_levels);
  out << fmt::format("cover spots        {:.1f} per 100 m2; {:.1f} per 100 m2 of the {:.0f} m2 within 10 m of {} soldiers\n",
                     f.cover_per_100m2, f.posts_cover_per_100m2, f.posts_m2, posts.size());
  out << fmt::format("sight distance     median {:.1f} m, 90th percentile {:.1f} m\n", f.sight_median, f.sight_p90);
  return 0;
}

}  // namespace fl
