/*
 * Keeps a list of reset callbacks and runs them in the order they were registered.
 */
#include "engine/core/class_reset.h"

#include <vector>

namespace fl {

namespace {
std::vector<std::function<void()>>& resets() {
  // Built on first use, so static initialisers in other files can register in any order.
  static std::vector<std::function<void()>> all;
  return all;
}
}  // namespace

void register_class_reset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void reset_class_fields() {
  for (auto& r : resets()) r();
}

}  // namespace fl
