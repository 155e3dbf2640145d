#pragma once
// The item shop's guns as the saved state has them: which are owned and which one is in use, the
// gun a mission starts with.
#include "engine/store/preference_store.h"

namespace shop_items {

inline constexpr int kCount = 15;

// Item `index` (0 to 14, "BuyItem1".."BuyItem15") is owned; the first always is.
bool owned(const fl::PreferenceStore& store, int index);
// The item marked "IN USE": the owned item chosen last ("SelectIem"), else the first.
int in_use(const fl::PreferenceStore& store);

}  // namespace shop_items
