/*
 * Works out item ownership and the item in use from saved keys.
 */
#include "game/state/shop_items.h"

#include "game/state/keys.h"

namespace shop_items {

bool owned(const fl::PreferenceStore& store, int index) {
  if (index == 0) return true;
  // Keys count from 1: index 14 reads BuyItem15; 15 is refused.
  return index > 0 && index < kCount && store.get(keys::BuyItem(index + 1)) != 0;
}

int in_use(const fl::PreferenceStore& store) {
  const int chosen = store.get(keys::SelectIem);
  return owned(store, chosen) ? chosen : 0;
}

}  // namespace shop_items
