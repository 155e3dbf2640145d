/*
 * Loads the result scene when an object tagged "Flesh" enters the trigger; objects with other tags
 * change nothing.
 */
#include "game/objects/soldier_enter.h"

#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "game/objects/objective_progress.h"

void soldier_enter::describe(fl::TypeBuilder<soldier_enter>&) {}
FL_REGISTER_COMPONENT(soldier_enter)

void soldier_enter::on_trigger_enter(fl::Collider& other) {
  if (other.object().tag == "Flesh") scenes().load(objective::kResultScene);
}
