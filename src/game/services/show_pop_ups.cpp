/*
 * Opens menu pop-ups in a saved rotation, where only steps 0, 2 and 4 have something to show.
 */
#include "game/services/show_pop_ups.h"

#include "engine/host/host.h"
#include "engine/store/preference_store.h"
#include "game/state/keys.h"

FL_REGISTER_COMPONENT(show_pop_Ups)

void show_pop_Ups::describe(fl::TypeBuilder<show_pop_Ups>& t) {
  t.field("coin_rewardedvideo_pop_up", &show_pop_Ups::coin_rewardedvideo_pop_up);
  t.field("health_rewardedvideo_pop_up", &show_pop_Ups::health_rewardedvideo_pop_up);
  t.field("rateUS_popUp", &show_pop_Ups::rateUS_popUp);
  t.op("show_pop_ups", &show_pop_Ups::show_pop_ups);
  t.op("hide_popUp", &show_pop_Ups::hide_popUp);
  t.op("rate_us", &show_pop_Ups::rate_us);
}

void show_pop_Ups::show_pop_ups() {
  // CheckCounter flips on each call: at 0 the call acts and sets 1, at 1 it only sets 0. A full
  // round of seven steps thus takes fourteen calls.
  if (prefs().get(keys::CheckCounter) != 0) {
    prefs().set(keys::CheckCounter, 0);
    return;
  }
  prefs().set(keys::CheckCounter, 1);
  int step = prefs().get(keys::ShowPopUp);
  if (step < 0 || step > 6) return;  // an unknown step stays as it is
  if (step == 0) coin_rewardedvideo_pop_up->set_active(true);
  if (step == 2 && prefs().get(keys::ShowRate_us) == 0) rateUS_popUp->set_active(true);
  if (step == 4) health_rewardedvideo_pop_up->set_active(true);
  // Step 6 goes back to 0. The step advances even when the rating pop-up was held back, so the
  // rotation does not stall at 2.
  prefs().set(keys::ShowPopUp, (step + 1) % 7);
}

void show_pop_Ups::hide_popUp(fl::SceneObject* obj) {
  if (obj) obj->set_active(false);
}

void show_pop_Ups::rate_us() {
  // Set on the tap itself, whatever the player does on the store page; from then on step 2 shows
  // nothing.
  prefs().set(keys::ShowRate_us, 1);
  host().open_link(host().settings().store_web_details_link + host().package_id());
}
