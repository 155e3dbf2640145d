/*
 * Turns trigger events into mission progress, passing the outcome on through the static members of
 * level_handeling and the result scene. Zones that need a longer stay count their stay events,
 * show the share on the HUD and start over when a collider leaves. player_enter also plants bombs:
 * the second one starts a timed chain from ChangeCam through StartBomb to HideCam.
 */
#include "game/objects/objective_triggers.h"

#include "engine/core/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/widgets.h"
#include "framework/minimap.h"
#include "game/mission/level_handling.h"

using n_level_handeling::level_handeling;

namespace {

constexpr const char* kResultScene = "level_end";

// The HUD's progress image; a mission without one simply shows no progress.
void set_fill(float amount) {
  if (fl::SceneObject* o = fl::Component::find("img_fill"))
    if (auto* image = o->get_component<fl::Image>()) image->set_fill_amount(amount);
}

const std::string& tag_of(const fl::Collider& c) { return c.object().tag; }

}  // namespace

// ---- player_enter ----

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
  // Set in code here, so a value given through the described field lasts only until the first
  // frame.
  stay_coutner_time = 150;
}

void player_enter::on_trigger_enter(fl::Collider& other) {
  if (tag_of(other) != "char_save") return;
  level_handeling::is_complete = true;
  call_later("LoadNextScene", 2);
}

void player_enter::on_trigger_stay(fl::Collider& other) {
  if (tag_of(other) != "tank_bomb") return;
  stay_coutner += 1;
  set_fill(stay_coutner / stay_coutner_time);
  // The exact comparison works on floats because the count climbs from 0 in whole steps to a whole
  // number, 150. At 75 the image is half full.
  if (stay_coutner != stay_coutner_time) return;
  stay_coutner = 0;
  set_fill(0);
  plant(other.object());
}

void player_enter::plant(fl::SceneObject& spot) {
  if (auto* mesh = spot.get_component<fl::MeshRenderer>()) mesh->set_enabled(false);
  // Without its capsule the spot stops sending stay events through it, so the same spot is not
  // planted and counted twice.
  if (auto* capsule = spot.get_component<fl::CapsuleCollider>()) capsule->set_enabled(false);
  // The spot may carry a marker itself; destroying that marker's object would take the whole spot
  // away, so only markers on child objects go.
  for (auto* marker : spot.get_components_in_children<fw::MapMarker>(true))
    if (&marker->object() != &spot) marker->object().destroy();
  counter += 1;
  // Counted from the second bomb, the camera comes on after 5 seconds, the bombs go off from 8,
  // and the camera goes off at 13. Testing for exactly 2 keeps a further bomb from starting the
  // chain again.
  if (counter == 2) call_later("ChangeCam", 5);
}

void player_enter::on_trigger_leave(fl::Collider&) {
  stay_coutner = 0;
  set_fill(0);
}

void player_enter::ChangeCam() {
  l1_camera->get_component<fl::Camera>()->set_enabled(true);
  call_later("StartBomb", 3);
}

void player_enter::StartBomb() {
  // ExplosiveObject polls this flag in on_frame and starts its own detonation when it sees it.
  level_handeling::is_bomb_placed = true;
  call_later("HideCam", 5);
}

void player_enter::HideCam() {
  l1_camera->get_component<fl::Camera>()->set_enabled(false);
  m1liSolder->set_active(true);
  // From here the drums no longer hold up completion; ExplosiveObject's final check then depends
  // on the soldier count alone.
  level_handeling::i_totDrum = 0;
}

void player_enter::LoadNextScene() { scenes().load(kResultScene); }

// ---- diffuse_bomb ----

void diffuse_bomb::describe(fl::TypeBuilder<diffuse_bomb>& t) {
  t.field("counter", &diffuse_bomb::counter);
  t.op("LoadNextScene", &diffuse_bomb::LoadNextScene);
}
FL_REGISTER_COMPONENT(diffuse_bomb)

void diffuse_bomb::on_trigger_stay(fl::Collider& other) {
  if (tag_of(other) != "Player" || level_handeling::i_totSoldier > 0) return;
  // The 500th event fills the image and returns; the one after it falls through and completes the
  // mission.
  if (counter < kStaysToDefuse) {
    counter += 1;
    set_fill(counter / kStaysToDefuse);
    return;
  }
  if (fl::SceneObject* o = find("img_fill"))
    if (auto* image = o->get_component<fl::Image>()) image->set_enabled(false);
  level_handeling::is_complete = true;
  call_later("LoadNextScene", 2);
}

void diffuse_bomb::on_trigger_leave(fl::Collider&) {
  counter = 0;
  set_fill(0);
}

void diffuse_bomb::LoadNextScene() { scenes().load(kResultScene); }

// ---- hostage_save ----

void hostage_save::describe(fl::TypeBuilder<hostage_save>& t) { t.op("LoadNextScene", &hostage_save::LoadNextScene); }
FL_REGISTER_COMPONENT(hostage_save)

void hostage_save::on_trigger_enter(fl::Collider& other) {
  // This runs on entry alone, so a player already inside when the last soldier falls must step out
  // and come back.
  if (tag_of(other) != "Player" || level_handeling::i_totSoldier > 0) return;
  level_handeling::is_complete = true;
  call_later("LoadNextScene", 2);
}

void hostage_save::LoadNextScene() { scenes().load(kResultScene); }

// ---- soldier_enter ----

void soldier_enter::describe(fl::TypeBuilder<soldier_enter>&) {}
FL_REGISTER_COMPONENT(soldier_enter)

void soldier_enter::on_trigger_enter(fl::Collider& other) {
  // Unlike the other zones, this one loads the result scene at once and leaves is_complete as it
  // was.
  if (tag_of(other) == "Flesh") scenes().load(kResultScene);
}
