/*
 * Fills the menu's coin and health-box counters when created and registers the 500-coin reward for
 * videos watched in "main_menu". ShowAd passes the request to AdsManager, and the coins come back
 * through show_coin_text.
 */
#include "game/services/ad_manager.h"

#include "engine/store/preference_store.h"
#include "game/services/ads_manager.h"
#include "game/state/keys.h"
#include "game/state/wallet.h"

fw::ClassInstance<AdManager> AdManager::Instance;
FL_REGISTER_COMPONENT(AdManager)

void AdManager::describe(fl::TypeBuilder<AdManager>& t) {
  t.field("zone", &AdManager::zone);
  t.field("cash_add", &AdManager::cash_add);
  t.field("total_cash", &AdManager::total_cash);
  t.field("total_health_box", &AdManager::total_health_box);
  t.op("ShowAd", &AdManager::ShowAd);
  t.op("show_coin_text", &AdManager::show_coin_text);
}

void AdManager::on_create() {
  Instance.set(*this);
  AdsManager::register_reward("main_menu", *this, [this] { show_coin_text(500); });
  // A stored FirstStart of 0 marks a new player. The grant comes before TotalHealthBox is read
  // below, so the counter shows 3 on the first run already.
  if (prefs().get(keys::FirstStart) == 0) {
    prefs().set(keys::FirstStart, 1);
    prefs().set(keys::TotalHealthBox, 3);
  }
  i_cash = wallet::balance(prefs());
  for (auto& counter : total_cash) wallet::show_on(prefs(), counter);
  i_heath_box = prefs().get(keys::TotalHealthBox);
  total_health_box->text = std::to_string(i_heath_box);
  zone = "rewardedVideo";
  cash_add = 100;
}

void AdManager::ShowAd() {
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd();
}

void AdManager::show_coin_text(int amount) { i_cash = wallet::add(prefs(), amount); }
