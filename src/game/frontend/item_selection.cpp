/*
 * Runs the gun shop: SelectGun puts one item on view, buy_item and purchase_item pay for it, and
 * got_to_next leaves for the next panel. The scene's lists are matched by position, so one index
 * picks an item's object, specification, price, label and ownership key. item_counter carries the
 * item on view from SelectGun to the buying steps. Ownership and the gun in use live in the
 * preference store, so label_items has to run after either changes.
 */
#include "game/frontend/item_selection.h"

#include <string>

#include "engine/core/class_reset.h"
#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "game/frontend/main_ui.h"
#include "game/frontend/scene_checks.h"
#include "game/state/keys.h"
#include "game/state/shop_items.h"
#include "game/state/sound_manager.h"
#include "game/state/wallet.h"

namespace {
constexpr int kItemCount = shop_items::kCount;
constexpr const char* kInUse = "IN USE";
constexpr const char* kOwned = "OWNED";
}  // namespace

int item_selection::item_counter = 0;

FL_CLASS_RESET(item_selection) { item_selection::item_counter = 0; }

// Preference keys count from 1 while the lists count from 0, so index 0 holds BuyItem1 and index 4
// holds BuyItem5. Filling the list here means the scene check below can already compare its size.
item_selection::item_selection() {
  for (int k = 1; k <= kItemCount; ++k) item_data.push_back(keys::BuyItem(k));
}

void item_selection::describe(fl::TypeBuilder<item_selection>& t) {
  t.field("item_val", &item_selection::item_val);
  t.field("items", &item_selection::items);
  t.field("total_cash", &item_selection::total_cash);
  t.field("GunSeleted", &item_selection::GunSeleted);
  t.field("GunSpecification", &item_selection::GunSpecification);
  t.field("select", &item_selection::select);
  t.field("next_panel", &item_selection::next_panel);
  t.field("buyBtn", &item_selection::buyBtn);
  t.field("not_enough_cash", &item_selection::not_enough_cash);
  t.field("title_text", &item_selection::title_text);
  t.field("GunText", &item_selection::GunText);
  t.field("car_selection_pannel", &item_selection::car_selection_pannel);
  t.field("click", &item_selection::click);
  t.op("SelectGun", &item_selection::SelectGun);
  t.op("buy_item", &item_selection::buy_item);
  t.op("purchase_item", &item_selection::purchase_item);
  t.op("RemoveCashImage", &item_selection::RemoveCashImage);
  t.op("got_to_next", &item_selection::got_to_next);
  t.op("click_sound", &item_selection::click_sound);
  t.check([](const item_selection& s) -> std::string {
    // on_first_frame shows index 0 of these three lists, and show_only throws on an empty one.
    if (s.items.empty() || s.GunSeleted.empty() || s.GunSpecification.empty())
      return "items, GunSeleted and GunSpecification: each needs at least the first item";
    if (s.GunText.size() > s.item_data.size())
      return "GunText: " + std::to_string(s.GunText.size()) + " labels for " + std::to_string(s.item_data.size()) + " items";
    // label_items reads item_val.at(i) for a label whose gun is not owned, so a price list shorter
    // than the labels would throw there.
    if (s.item_val.size() < s.GunText.size())
      return "item_val: " + std::to_string(s.item_val.size()) + " prices for " + std::to_string(s.GunText.size()) + " labels";
    return frontend::first_unset({{"select", bool(s.select)},
                                  {"next_panel", bool(s.next_panel)},
                                  {"buyBtn", bool(s.buyBtn)},
                                  {"not_enough_cash", bool(s.not_enough_cash)}});
  });
}
FL_REGISTER_COMPONENT(item_selection)

bool item_selection::owned(int index) const { return prefs().get(item_data.at(static_cast<size_t>(index))) != 0; }

// Hides the whole list before showing one entry, so it needs no record of what was shown earlier.
// An index outside the list throws from at() with everything already hidden, which is why
// SelectGun checks the sizes first.
void item_selection::show_only(std::vector<fl::Ref<fl::SceneObject>>& list, int index) {
  for (auto& entry : list) entry->set_active(false);
  list.at(static_cast<size_t>(index))->set_active(true);
}

// Opens the shop on item 0 and makes that gun owned, which is why the buy button starts hidden.
// The ownership key must be written before label_items, or the first label would show a price. The
// saved choice of gun is not touched, so the label marked as in use can belong to another item
// than the one on view.
void item_selection::on_first_frame() {
  not_enough_cash->set_active(false);
  coin_value = 0;
  item_counter = 0;
  show_only(items, item_counter);
  show_only(GunSeleted, item_counter);
  show_only(GunSpecification, item_counter);
  buyBtn->set_active(false);
  select->set_active(true);
  prefs().set(item_data.front(), 1);
  label_items();
  for (auto& counter : total_cash) wallet::show_on(prefs(), counter);
}

// The gun in use is tested before ownership, because it would otherwise read as merely owned. With
// guns 0 and 2 owned, gun 2 in use and gun 3 priced 500, labels 0, 2 and 3 read OWNED, IN USE and
// 500.
void item_selection::label_items() {
  const int in_use = shop_items::in_use(prefs());
  for (size_t i = 0; i < GunText.size() && i < item_data.size(); ++i) {
    auto item = static_cast<int>(i);
    GunText[i]->text = item == in_use ? kInUse : owned(item) ? kOwned : std::to_string(item_val.at(i));
  }
}

// Looking at a gun and taking it into use are one step when it is owned; a gun not yet owned is
// only shown, with the buy button. An index that fails the check leaves the view, item_counter and
// the store as they were.
void item_selection::SelectGun(int val) {
  SoundManager::click();
  // Every list must reach the item, or the shop would show half of it.
  auto within = [val](size_t size) { return val >= 0 && static_cast<size_t>(val) < size; };
  if (!within(item_data.size()) || !within(item_val.size()) || !within(items.size()) || !within(GunSeleted.size()) ||
      !within(GunSpecification.size())) {
    fl::log().error(fmt::format("item_selection: no item {} in the shop", val));
    return;
  }
  item_counter = val;
  show_only(items, val);
  show_only(GunSeleted, val);
  show_only(GunSpecification, val);
  // Only an owned gun is taken into use: NEXT stays there and goes on with the gun marked IN USE.
  bool is_owned = owned(val);
  buyBtn->set_active(!is_owned);
  if (is_owned) {
    // The choice is saved as the index from 0, unlike the ownership keys. Labels are redone after
    // the write because they read the choice back from the store.
    prefs().set(keys::SelectIem, val);
    label_items();
  }
}

void item_selection::buy_item() {
  if (owned(item_counter)) return;
  coin_value = item_val.at(static_cast<size_t>(item_counter));
  purchase_item(coin_value);
}

// Also bound as an operation of its own, so it repeats the ownership test instead of relying on
// buy_item; a second press cannot charge for a gun already owned. The coins are taken before
// ownership is written, and a failed payment returns with neither key changed. A bought gun goes
// into use at once.
void item_selection::purchase_item(int red_coin) {
  if (owned(item_counter)) return;
  if (!wallet::spend(prefs(), red_coin)) {
    not_enough_cash->set_active(true);
    call_later("RemoveCashImage", 2.0);
    return;
  }
  SoundManager::click();
  prefs().set(item_data.at(static_cast<size_t>(item_counter)), 1);
  prefs().set(keys::SelectIem, item_counter);
  buyBtn->set_active(false);
  show_only(GunSeleted, item_counter);
  label_items();
}

void item_selection::RemoveCashImage() { not_enough_cash->set_active(false); }

// The shop is hidden through its Canvas, not by deactivating its object. main_UI is not told of
// the switch; its late-frame step picks up the new screen.
void item_selection::got_to_next() {
  next_panel->set_active(true);
  main_UI::show_gun_selection(false);
}

void item_selection::click_sound() { SoundManager::click(); }
