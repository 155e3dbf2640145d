/*
 * Supplies the soldiers' multipliers for a difficulty level, given directly or read from the
 * preference store.
 */
#include "framework/difficulty.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"

namespace fw {

Difficulty Difficulty::of(Level level) {
  switch (level) {
    case Easy:
      // Values go by position, in the order the fields are declared; a new field in between would
      // shift them.
      return {Easy, 1.6f, 1.5f, 0.6f, 0.85f, 1.6f, true, 1.3f};
    case Hard:
      return {Hard, 0.5f, 0.62f, 1.8f, 1.15f, 0.6f, false, 0.7f};
    case Normal:
      break;
  }
  // Normal is the struct's own defaults, and so is an unknown level.
  return {};
}

Difficulty Difficulty::load(const fl::PreferenceStore& store) {
  const std::string& key = DifficultyKey.name;
  if (!store.has(DifficultyKey)) return {};
  std::optional<int> saved = store.find(DifficultyKey);
  if (!saved) {
    fl::log().info("setting {} is not a whole number: using {}", key, DifficultyKey.fallback);
  } else if (*saved < Easy || *saved > Hard) {
    fl::log().info("setting {} = {} is out of range {}..{}: using {}", key, *saved, int{Easy}, int{Hard},
                   DifficultyKey.fallback);
  } else {
    // Cast only once the range is checked.
    return of(static_cast<Level>(*saved));
  }
  return of(static_cast<Level>(DifficultyKey.fallback));
}

}  // namespace fw
