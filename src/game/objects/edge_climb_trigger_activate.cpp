/*
 * Enables another collider when something enters this trigger. triggerToActivate must be set
 * beforehand, because the handler dereferences it directly.
 */
#include "game/objects/edge_climb_trigger_activate.h"

void EdgeClimbTriggerActivate::describe(fl::TypeBuilder<EdgeClimbTriggerActivate>& t) {
  t.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}
FL_REGISTER_COMPONENT(EdgeClimbTriggerActivate)

void EdgeClimbTriggerActivate::on_trigger_enter(fl::Collider&) { triggerToActivate->set_enabled(true); }
