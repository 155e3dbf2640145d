/*
 * Sells five guns against the stored wallet and leads on to the practice range. Ownership lives in
 * the preferences, one unlock key per gun: on_first_frame() reads the keys to set up the buttons,
 * buy_Gun() writes them after payment, and LoadNext() reads them to pick the gun to try. Guns are
 * numbered from 1, lists from 0.
 */
#include "game/frontend/gun_selection.h"

#include <array>
#include <string>

#include "engine/core/class_reset.h"
#include "engine/data/scene_manager.h"
#include "engine/store/preference_store.h"
#include "game/frontend/practice_range.h"
#include "game/frontend/scene_checks.h"
#include "game/state/keys.h"
#include "game/state/wallet.h"

namespace {
constexpr int kGunCount = 5;
// Indexed by gun number less one: gun 3 costs entry 2, which is 2500.
constexpr std::array<int, kGunCount> kGunPrice = {1000, 1500, 2500, 3000, 5000};
}  // namespace

int gun_selection::gun_counter = 0;

FL_CLASS_RESET(gun_selection) { gun_selection::gun_counter = 0; }

void gun_selection::describe(fl::TypeBuilder<gun_selection>& t) {
  t.field("buy_btn", &gun_selection::buy_btn);
  t.field("equi", &gun_selection::equi);
  t.field("not_enough_cash", &gun_selection::not_enough_cash);
  t.field("total_cash", &gun_selection::total_cash);
  t.field("click", &gun_selection::click);
  t.op("buy_Gun", &gun_selection::buy_Gun);
  t.op("purchase_gun", &gun_selection::purchase_gun);
  t.op("RemoveCashImage", &gun_selection::RemoveCashImage);
  t.op("got_to_next", &gun_selection::got_to_next);
  t.op("LoadNext", &gun_selection::LoadNext);
  t.op("click_sound", &gun_selection::click_sound);
  t.check([](const gun_selection& g) -> std::string {
    // show_owned() indexes both lists for all five guns, and at() would throw on a shorter one.
    if (g.buy_btn.size() < size_t{kGunCount} || g.equi.size() < size_t{kGunCount}) return "buy_btn and equi: one entry for each of the 5 guns";
    return frontend::first_unset({{"not_enough_cash", bool(g.not_enough_cash)}, {"total_cash", bool(g.total_cash)}});
  });
}
FL_REGISTER_COMPONENT(gun_selection)

void gun_selection::show_owned(int gun, bool owned) {
  buy_btn.at(static_cast<size_t>(gun - 1))->set_active(!owned);
  equi.at(static_cast<size_t>(gun - 1))->set_active(owned);
}

void gun_selection::on_first_frame() {
  not_enough_cash->set_active(false);
  wallet::show_on(prefs(), total_cash);
  coin_value = 0;
  for (int gun = 1; gun <= kGunCount; ++gun) show_owned(gun, prefs().get(keys::UnlockGun(gun)) != 0);
}

void gun_selection::buy_Gun(int gun_Val) {
  if (gun_Val < 1 || gun_Val > kGunCount) return;
  // A gun already owned is not charged again.
  if (prefs().get(keys::UnlockGun(gun_Val)) != 0) return;
  coin_value = kGunPrice[static_cast<size_t>(gun_Val - 1)];
  // Payment comes first, so the unlock is stored only when the wallet could cover the price.
  if (!wallet::spend(prefs(), coin_value)) {
    not_enough_cash->set_active(true);
    call_later("RemoveCashImage", 2.0);
    return;
  }
  prefs().set(keys::UnlockGun(gun_Val), 1);
  show_owned(gun_Val, true);
}

void gun_selection::purchase_gun(int red_coin) { wallet::spend(prefs(), red_coin); }

void gun_selection::RemoveCashImage() { not_enough_cash->set_active(false); }

void gun_selection::got_to_next() { call_later("LoadNext", 4.0); }

void gun_selection::LoadNext() {
  // The range tries the best special gun owned, or the first before any is bought.
  int best = 1;
  // Counts upwards, so the highest-numbered owned gun wins: with 1 and 4 owned, best ends as 4.
  for (int gun = 1; gun <= kGunCount; ++gun)
    if (prefs().get(keys::UnlockGun(gun)) != 0) best = gun;
  // Set before the load so that the new scene finds the choice in place.
  practice_range::special_gun_to_try = best;
  scenes().load("game_play");
}
