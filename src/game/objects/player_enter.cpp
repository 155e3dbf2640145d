/*
 * Turns the player's trigger contacts into two objectives. Staying in a "tank_bomb" zone raises a
 * per-step count that fills the HUD image, and a full count plants the bomb there. The second
 * planting starts a delayed chain, ChangeCam, StartBomb, then HideCam, which call_later finds by
 * name, so the names registered in describe have to match. Touching "char_save" instead marks the
 * mission complete and loads the result scene two seconds later.
 */
#include "game/objects/player_enter.h"

#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "framework/minimap.h"
#include "game/objects/objective_progress.h"
#include "game/state/mission_counters.h"

using n_level_handeling::MissionCounters;

void player_enter::describe(fl::TypeBuilder<player_enter>& t) {
  t.field("counter", &player_enter::counter);
  t.field("stay_coutner", &player_enter::stay_coutner);
  t.field("stay_coutner_time", &player_enter::stay_coutner_time);
  t.field("l1_camera", &player_enter::l1_camera);
  t.field("m1liSolder", &player_enter::m1liSolder);
  t.op("LoadNextScene", &player_enter::LoadNextScene);
  t.op("ChangeCam", &player_enter::ChangeCam);
  t.op("StartBomb", &player_enter::StartBomb);
  t.op("HideCam", &player_enter::HideCam);
}
FL_REGISTER_COMPONENT(player_enter)

void player_enter::on_first_frame() {
  counter = 0;
  stay_coutner = 0;
  stay_coutner_time = 150;
}

void player_enter::on_trigger_enter(fl::Collider& other) {
  if (other.object().tag != "char_save") return;
  MissionCounters::is_complete = true;
  call_later("LoadNextScene", 2);
}

void player_enter::on_trigger_stay(fl::Collider& other) {
  if (other.object().tag != "tank_bomb") return;
  stay_coutner += 1;
  objective::set_fill(stay_coutner / stay_coutner_time);
  // The count grows by 1 from 0, so it meets 150 exactly; after 75 steps the image stands at 75 /
  // 150 = 0.5.
  if (stay_coutner != stay_coutner_time) return;
  stay_coutner = 0;
  objective::set_fill(0);
  plant(other.object());
}

void player_enter::plant(fl::SceneObject& spot) {
  if (auto* mesh = spot.get_component<fl::MeshRenderer>()) mesh->set_enabled(false);
  if (auto* capsule = spot.get_component<fl::CapsuleCollider>()) capsule->set_enabled(false);
  // A marker on the spot itself is skipped, because destroying its object would take the whole
  // spot with it.
  for (auto* marker : spot.get_components_in_children<fw::MapMarker>(true))
    if (&marker->object() != &spot) marker->object().destroy();
  counter += 1;
  if (counter == 2) call_later("ChangeCam", 5);
}

// A stay has to be unbroken: leaving after 149 steps drops the count to 0.
void player_enter::on_trigger_leave(fl::Collider&) {
  stay_coutner = 0;
  objective::set_fill(0);
}

void player_enter::ChangeCam() {
  l1_camera->get_component<fl::Camera>()->set_enabled(true);
  call_later("StartBomb", 3);
}

void player_enter::StartBomb() {
  MissionCounters::is_bomb_placed = true;
  call_later("HideCam", 5);
}

void player_enter::HideCam() {
  l1_camera->get_component<fl::Camera>()->set_enabled(false);
  m1liSolder->set_active(true);
  MissionCounters::i_totDrum = 0;
}

void player_enter::LoadNextScene() { scenes().load(objective::kResultScene); }
