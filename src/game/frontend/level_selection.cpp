/*
 * Drives the menu's level list: it pages through the buttons, opens those the saved record allows,
 * and starts a mission. Mode, record and chosen level pass through the preference store, so the
 * mode has to be saved before SetLevelSelectionButton or level_select runs. A pick goes from
 * level_select to the loadNext routine, which loads the scene after a short wait; a mode without a
 * scene ends in a notice instead.
 */
#include "game/frontend/level_selection.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/store/preference_store.h"
#include "game/frontend/menu_notice.h"
#include "game/frontend/scene_checks.h"
#include "game/services/ads_manager.h"
#include "game/state/keys.h"
#include "game/state/sound_manager.h"

namespace {
// Only modes 1 and 2 have missions.
const char* mission_scene(int mode) {
  if (mode == 1) return "Mode1";
  if (mode == 2) return "Mode2";
  return nullptr;
}
}  // namespace

fw::ClassInstance<level_selection> level_selection::Instance;

void level_selection::describe(fl::TypeBuilder<level_selection>& t) {
  t.field("level_btn", &level_selection::level_btn);
  t.field("lock_btn", &level_selection::lock_btn);
  t.field("loading", &level_selection::loading);
  t.field("bundle", &level_selection::bundle);
  t.field("prev_btn", &level_selection::prev_btn);
  t.field("next_btn", &level_selection::next_btn);
  t.op("SetLevelSelectionButton", &level_selection::SetLevelSelectionButton);
  t.op("press_next", &level_selection::press_next);
  t.op("press_back", &level_selection::press_back);
  t.op("level_select", &level_selection::level_select);
  t.check([](const level_selection& l) -> std::string {
    if (l.bundle.empty()) return "bundle: needs at least one page";
    return frontend::first_unset({{"loading", bool(l.loading)}, {"prev_btn", bool(l.prev_btn)}, {"next_btn", bool(l.next_btn)}});
  });
}
FL_REGISTER_COMPONENT(level_selection)

void level_selection::on_create() { Instance.set(*this); }

void level_selection::on_first_frame() {
  counter = 0;
  show_page();
  prev_btn->interactable = false;
  SetLevelSelectionButton();
}

// Safe to repeat, as it first disables the buttons and clears the lock marks of the mode shown
// before. main_UI calls it after each mode, map or story choice. A mode other than 1 or 2 stops
// there, with no button enabled and no lock drawn.
void level_selection::SetLevelSelectionButton() {
  for (auto& button : level_btn) button->interactable = false;
  for (auto& mark : lock_btn) mark->set_active(false);

  int mode = prefs().get(keys::SelectMode);
  if (mode != 1 && mode != 2) return;
  hl = prefs().get(keys::HighestLevelM(mode));

  // A record beyond the list (a hand-edited or future store) opens every listed level; it never
  // reaches past the list.
  auto playable = static_cast<size_t>(std::max(hl, 0));
  // With hl at 3, positions 0, 1 and 2 become playable and locks start at position 3. Each loop
  // has its own size limit, so the two lists may differ in length.
  for (size_t i = 0; i < level_btn.size() && i < playable; ++i) level_btn[i]->interactable = true;
  for (size_t i = playable; i < lock_btn.size(); ++i) lock_btn[i]->set_active(true);
}

// A counter outside the list leaves all pages hidden rather than indexing past the end.
void level_selection::show_page() {
  for (auto& page : bundle) page->set_active(false);
  if (counter >= 0 && counter < static_cast<int>(bundle.size())) bundle[static_cast<size_t>(counter)]->set_active(true);
}

void level_selection::press_next() {
  ++counter;
  show_page();
  if (counter == 1) prev_btn->interactable = true;
  // With three pages, going from 1 to 2 gives 3 == 2 + 1, so the last page turns the next button
  // off.
  if (static_cast<int>(bundle.size()) == counter + 1) next_btn->interactable = false;
}

void level_selection::press_back() {
  --counter;
  show_page();
  if (counter == 0) prev_btn->interactable = false;
  // The counter is already lowered here, so + 2 means the last page was just left: with three
  // pages, 2 to 1 gives 3 == 1 + 2.
  if (static_cast<int>(bundle.size()) == counter + 2) next_btn->interactable = true;
}

void level_selection::level_select(int level_no) {
  SoundManager::click();
  if (AdsManager::Instance) AdsManager::Instance->SetEvent("Level " + std::to_string(level_no) + " Selected");
  prefs().set(keys::SelectLevel, level_no);
  int mode = prefs().get(keys::SelectMode);
  if (!mission_scene(mode)) {
    // Said at once, before the loading screen and the music change, so the menu stays as it was.
    fl::SceneObject* menu_object = find("Menu");
    auto* menu = menu_object ? menu_object->get_component<frontend::MenuNotice>() : nullptr;
    if (menu) menu->show_notice(fmt::format("Mode {} has no missions yet: choose mode 1 or 2", mode));
    fl::log().info("No mission scene for mode {}: staying on the level selection", mode);
    return;
  }
  loading->set_active(true);
  start_routine(loadNext());
}

fl::Routine level_selection::loadNext() {
  // The name is a string literal, so the pointer stays valid across the wait. Music stops before
  // the wait, which keeps the loading screen silent.
  const char* mission = mission_scene(prefs().get(keys::SelectMode));
  if (!mission) co_return;
  if (SoundManager::Instance) SoundManager::Instance->StopBGMusic();
  co_await fl::wait(0.5);
  scenes().load(mission);
}
