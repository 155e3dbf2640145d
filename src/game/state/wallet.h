#pragma once
// The coin balance "TotalCash". Every change of it goes through here: rewards, videos, bonuses and
// both shops. A change is capped to the stored range, saved at once and drawn on every coin
// counter that is on screen, so no screen shows a balance that is not the saved one.
#include "engine/core/ref.h"

namespace fl {
class PreferenceStore;
class Text;
}  // namespace fl

namespace wallet {

int balance(const fl::PreferenceStore& store);
// Adds `amount` to the saved balance (read afresh) and returns the new balance.
int add(fl::PreferenceStore& store, int amount);
// Takes `price` when the saved balance covers it and returns true; otherwise changes nothing.
bool spend(fl::PreferenceStore& store, int price);
// Draws the balance on `counter` now and after every change, for as long as its object lives.
void show_on(const fl::PreferenceStore& store, fl::Ref<fl::Text> counter);

}  // namespace wallet
