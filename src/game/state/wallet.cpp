/*
 * Keeps the saved coin balance and the counters showing it in step. Both add and spend read the
 * balance from the store, cap the result and pass it to save, which stores it and then redraws the
 * counters registered by show_on. Only the counter list is held here.
 */
#include "game/state/wallet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/class_reset.h"
#include "engine/store/preference_store.h"
#include "engine/ui/widgets.h"
#include "game/state/coins.h"
#include "game/state/keys.h"

namespace {

// The coin counters of the scenes loaded now; those whose object is gone drop out at the next draw.
std::vector<fl::Ref<fl::Text>>& counters() {
  static std::vector<fl::Ref<fl::Text>> list;
  return list;
}

void draw_all(int balance) {
  auto& list = counters();
  // Dropping empty refs first means the loop writes only to counters that still exist.
  std::erase_if(list, [](const fl::Ref<fl::Text>& c) { return !c; });
  for (auto& counter : list) counter->text = std::to_string(balance);
}

int save(fl::PreferenceStore& store, int balance) {
  store.set(keys::TotalCash, balance);
  draw_all(balance);
  return balance;
}

}  // namespace

FL_CLASS_RESET(wallet) { counters().clear(); }

namespace wallet {

int balance(const fl::PreferenceStore& store) { return store.get(keys::TotalCash); }

// A balance of 2147483000 plus 1000 stops at 2147483647, which is also the value returned.
int add(fl::PreferenceStore& store, int amount) { return save(store, coins::capped_sum(balance(store), amount)); }

bool spend(fl::PreferenceStore& store, int price) {
  const int saved = balance(store);
  if (price > saved) return false;
  save(store, coins::capped_sum(saved, -price));
  return true;
}

void show_on(const fl::PreferenceStore& store, fl::Ref<fl::Text> counter) {
  if (!counter) return;
  auto& list = counters();
  if (std::ranges::find(list, counter) == list.end()) list.push_back(counter);
  counter->text = std::to_string(balance(store));
}

}  // namespace wallet
