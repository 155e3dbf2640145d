/*
 * Builds scene JSON in code and provides the fixture that loads it. mission_scene turns each Level
 * into a "LevelN" layout and a "DataN" content object, then adds the player, map, setup, fader,
 * canvas and HUD, whose components refer to one another by path strings. Renaming an object
 * therefore means changing every path that names it, here and in the tests. MissionTest registers
 * the scene, saves mode and level and only then starts the application, so the mission finds its
 * choice when it loads.
 */
#pragma once
// A small two-level mission scene for the mission tests: the map, two level layouts with their
// waves objective and start spot, their content with wave groups, and the HUD.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "game/mission/level_handling.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace mission_test {

using nlohmann::json;

// With the defaults a level counts three soldiers but places none, which suits tests that lower
// the count with kill(). Every field has a default, so {} in a list is a complete level.
struct Level {
  // Only the number given to the objective. It is not derived from soldiers_per_wave, so a test
  // that places real soldiers has to keep the two in step.
  int soldiers = 3;
  int score = 100;
  // The size of this list also decides how many wave groups are built; an empty list gives a level
  // without waves.
  std::vector<int> next_wave = {3};
  std::string text = "Kill them all";
  bool drums = false;
  int drum_count = 0;
  std::vector<int> soldiers_per_wave = {};  // soldier objects placed in each wave group
};

// An enemy soldier as mission scenes build it: damage receiver with its floating health bar,
// a head collider that counts head shots and a body collider tagged "Flesh" on layer 13.
inline json soldier(const std::string& name, const json& position, float hit_points = 100) {
  // Maximum and value are both the soldier's hit points, so the bar starts full.
  json health_bar = {
      {"name", "HealthBar"},
      {"position", {0, 2.2, 0}},
      {"components", json::array({{{"type", "Slider"}, {"max_value", hit_points}, {"value", hit_points}}})}};
  // The parts' "../" leads to the soldier that carries EnemyDamage, and "." is the head itself,
  // whose AudioSource plays the head shot.
  json head = {
      {"name", "Head"},
      {"tag", "Flesh"},
      {"layer", 13},
      {"position", {0, 1.65, 0}},
      {"components",
       json::array(
           {{{"type", "SphereCollider"}, {"radius", 0.15}},
            {{"type", "AudioSource"}, {"clip", "head_shot"}},
            {{"type", "MissionBodyPart"}, {"enemy", "../"}, {"damage_multiplier", 3}, {"head_shot_sound", "."}}})}};
  json body = {{"name", "Body"},
               {"tag", "Flesh"},
               {"layer", 13},
               {"position", {0, 0.8, 0}},
               {"components", json::array({{{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.4}},
                                           {{"type", "MissionBodyPart"}, {"enemy", "../"}}})}};
  // Both slider properties name the same child. The path is relative to the soldier, so many
  // soldiers can be placed without their bars being mixed up.
  return {{"name", name},
          {"layer", 13},
          {"position", position},
          {"components", json::array({{{"type", "EnemyDamage"},
                                       {"hit_points", hit_points},
                                       {"slid", "./HealthBar"},
                                       {"health_bar_slider", "./HealthBar"}}})},
          {"children", json::array({health_bar, head, body})}};
}

// The components array is taken by value, so adding the UiRect leaves the caller's array
// unchanged.
inline json hud_object(const std::string& name, bool active = true, json components = json::array()) {
  components.push_back({{"type", "UiRect"}});
  return {{"name", name}, {"active", active}, {"components", components}};
}

inline json text_object(const std::string& name, bool active = true) {
  return hud_object(name, active, json::array({{{"type", "Text"}, {"text", ""}}}));
}

// Returns the scene as JSON text. Entry k of the list becomes level k + 1, because saved levels
// count from 1.
inline std::string mission_scene(const std::vector<Level>& levels) {
  json objects = json::array();
  // The capsule's centre is at half its height, which puts the player's origin at his feet.
  objects.push_back(
      {{"name", "Player"},
       {"tag", "Player"},
       {"layer", 11},
       {"components",
        json::array({{{"type", "PlayerController"}, {"health_readout", "Canvas/HealthText"}, {"fader", "Fader"}},
                     {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}}})}});
  // The map starts switched off, so a test that finds it on knows that the setup did it. The floor
  // box is 1 thick and centred at -0.5, so its top lies at height 0.
  objects.push_back(
      {{"name", "Map"},
       {"active", false},
       {"children",
        json::array({{{"name", "Floor"},
                      {"position", {0, -0.5, 0}},
                      {"components", json::array({{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}})}}})}});
  json layouts = json::array(), contents = json::array();
  for (size_t k = 0; k < levels.size(); ++k) {
    const Level& l = levels[k];
    std::string n = std::to_string(k + 1);
    json waves = json::array(), wave_paths = json::array();
    for (size_t w = 0; w < l.next_wave.size(); ++w) {
      json soldiers = json::array();
      // soldiers_per_wave may be shorter than next_wave; waves without an entry get no soldiers.
      // With next_wave {3, 5} and soldiers_per_wave {2}, the first wave gets two and the second
      // none.
      int count = w < l.soldiers_per_wave.size() ? l.soldiers_per_wave[w] : 0;
      // Soldiers are spread along x and waves along z, so none share a spot: the second soldier of
      // the second wave stands at (20, 0, 25).
      for (int i = 0; i < count; ++i)
        soldiers.push_back(soldier("Soldier" + std::to_string(i), {10.0 * (i + 1), 0, 20.0 + 5 * w}));
      // Wave groups start switched off and wait for their release; the path collected next has to
      // match the names of the group and its content object.
      waves.push_back({{"name", "Wave" + std::to_string(w)}, {"active", false}, {"children", soldiers}});
      wave_paths.push_back("Data" + n + "/Wave" + std::to_string(w));
    }
    // Layouts start switched on, unlike the waves, so the setup has to switch off those that were
    // not chosen. The start spots differ by level, with x at 3 for level 1 and 6 for level 2.
    objects.push_back(
        {{"name", "Level" + n},
         {"children",
          json::array({{{"name", "Start"}, {"position", {3.0 * (k + 1), 0, 4}}, {"rotation", {0, 90, 0}}}})},
         {"components", json::array({{{"type", "soldiers_waves"},
                                      {"fps", "Player"},
                                      {"fps_position", "Level" + n + "/Start"},
                                      {"no_of_soldiers", l.soldiers},
                                      {"i_score", l.score},
                                      {"soldier_waves", wave_paths},
                                      {"next_wave", l.next_wave},
                                      {"is_drum_destroyed", l.drums},
                                      {"i_drum", l.drum_count},
                                      {"str", l.text}}})}});
    objects.push_back({{"name", "Data" + n}, {"children", waves}});
    // Both lists grow in the same order, so one index picks the layout and the content of the same
    // level.
    layouts.push_back("Level" + n);
    contents.push_back("Data" + n);
  }
  objects.push_back({{"name", "Setup"},
                     {"components", json::array({{{"type", "level_handeling"},
                                                  {"maps", "Map"},
                                                  {"mode_level", layouts},
                                                  {"mode_data", contents},
                                                  {"joystick", "Canvas/Joystick"},
                                                  {"jump_btn", "Canvas/Jump"},
                                                  {"gun_change", "Canvas/GunChange"},
                                                  {"run_btn", "Canvas/Run"},
                                                  {"ok_btn", "Canvas/InstructionPanel/OK"},
                                                  {"total_health_box", "Canvas/HealthBoxes"},
                                                  {"health_box_pop_up", "Canvas/HealthPopUp"},
                                                  {"full_heakth_pop_up", "Canvas/FullHealthPopUp"}}})}});
  objects.push_back(
      {{"name", "Fader"}, {"components", json::array({{{"type", "MissionFader"}, {"fade_object", "Canvas/Fade"}}})}});
  // Children are added to entries 0 and 5 of this array further down, by position. Put new objects
  // at the end, or adjust those indices.
  json canvas_children = json::array({
      hud_object("InstructionPanel"),
      hud_object("PausePanel", false),
      text_object("t_soldierText"),
      text_object("HealthBoxes"),
      hud_object("health_slider", true, json::array({{{"type", "Image"}, {"fill", "horizontal"}}})),
      hud_object("HealthPopUp", false),
      hud_object("FullHealthPopUp", false),
      hud_object("MiniMap", true, json::array({{{"type", "MapSystem"}}})),
      hud_object("HealthText", true,
                 json::array({{{"type", "Text"}}, {{"type", "MissionHealthReadout"}, {"text", "Canvas/HealthText"}}})),
      hud_object("ShowMap"),
      hud_object("HideMap"),
      hud_object("Joystick"),
      hud_object("Jump"),
      hud_object("GunChange"),
      hud_object("Run"),
      hud_object("Fade", false, json::array({{{"type", "Image"}, {"color", {0, 0, 0, 0}}}})),
  });
  // Entry 0 is the InstructionPanel. Its OK button starts hidden because it only appears once the
  // text has been typed.
  canvas_children[0]["children"] = json::array({text_object("instruction_text"), hud_object("OK", false)});
  // The button names a playUI operation as text, so pressing it in a test takes the same route as
  // a player's click instead of calling the method directly.
  auto hud_button = [](const std::string& name, const std::string& operation) {
    return hud_object(
        name, true,
        json::array(
            {{{"type", "Button"},
              {"on_press", json::array({{{"target", "HUD"}, {"component", "playUI"}, {"operation", operation}}})}}}));
  };
  // Entry 5 is the HealthPopUp.
  canvas_children[5]["children"] =
      json::array({hud_button("WatchVideo", "WatchVideoForHealth"), hud_button("Close", "back_from_health")});
  objects.push_back(
      {{"name", "Canvas"}, {"components", json::array({{{"type", "Canvas"}}})}, {"children", canvas_children}});
  // The HUD and the setup are given the same box label, pop-ups and OK button, so the health
  // methods of either one show their results on the same objects.
  objects.push_back({{"name", "HUD"},
                     {"components", json::array({{{"type", "playUI"},
                                                  {"pause_panel", "Canvas/PausePanel"},
                                                  {"instructional_panel", "Canvas/InstructionPanel"},
                                                  {"mini_map", "Canvas/MiniMap"},
                                                  {"show_map_btn", "Canvas/ShowMap"},
                                                  {"hide_map_btn", "Canvas/HideMap"},
                                                  {"total_health_box", "Canvas/HealthBoxes"},
                                                  {"fps", "Player"},
                                                  {"health_box_pop_up", "Canvas/HealthPopUp"},
                                                  {"full_heakth_pop_up", "Canvas/FullHealthPopUp"},
                                                  {"ok_btn", "Canvas/InstructionPanel/OK"}}})}});
  return json{{"objects", objects}}.dump();
}

class MissionTest : public fl::testing::AppTest {
 protected:
  using lh = n_level_handeling::level_handeling;

  // The menu and result scenes hold a single object each, which is enough to load them and check
  // the active scene's name. A derived SetUp has to call this one to keep them available.
  void SetUp() override {
    add_scene("main_menu", R"({"objects": [{"name": "Menu"}]})");
    add_scene("level_end", R"({"objects": [{"name": "Result"}]})");
  }

  // Loads the mission scene "Mode1" built from `levels`, with the saved mode and level set.
  void start_mission(const std::vector<Level>& levels, int level = 1, int mode = 1) {
    // The scene is registered as "Mode1" whatever mode is passed; mode only changes the saved
    // value. The level is not checked here, so tests can save one that is out of range.
    add_scene("Mode1", mission_scene(levels));
    prefs().set(keys::SelectMode, mode);
    prefs().set(keys::SelectLevel, level);
    start("Mode1");
  }
  // Lowers the static count directly, without hitting a soldier, so no head shots are counted.
  // Nothing stops it below zero if n is larger than the soldiers left.
  void kill(int n) { lh::i_totSoldier -= n; }
};

}  // namespace mission_test
