/*
 * Switches the main menu's panels in answer to its buttons and keeps the way back. An operation
 * shows and hides panels directly, then calls follow_screen, where trail_ works out from the
 * screens list what is on view and the title is updated. exit reads that trail to close an overlay
 * or return to the screen before. Choices of mode, map and story are saved first and the level
 * list is rebuilt from the store afterwards. Loading ends in the show_main_menu routine, which
 * swaps panels after half a second.
 */
#include "game/frontend/main_ui.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/log.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/scene_checks.h"
#include "game/state/keys.h"
#include "game/state/sound_manager.h"

// Static, so it outlives the menu object that is destroyed with its scene; on_first_frame reads it
// once and clears it.
bool main_UI::isFromNext = false;
bool main_UI::is_splash = false;
bool main_UI::is_showAd = false;
bool main_UI::is_music = false;

FL_CLASS_RESET(main_UI) {
  main_UI::isFromNext = false;
  main_UI::is_splash = false;
  main_UI::is_showAd = false;
  main_UI::is_music = false;
}

void main_UI::describe(fl::TypeBuilder<main_UI>& t) {
  t.field("loading_panel", &main_UI::loading_panel);
  t.field("main_menu_panel", &main_UI::main_menu_panel);
  t.field("mode_selection_pannel", &main_UI::mode_selection_pannel);
  t.field("map_selection_pannel", &main_UI::map_selection_pannel);
  t.field("story_selection_pannel", &main_UI::story_selection_pannel);
  t.field("gdpr_panel", &main_UI::gdpr_panel);
  t.field("level_selection", &main_UI::level_selection);
  t.field("exit_panel", &main_UI::exit_panel);
  t.field("sound_on", &main_UI::sound_on);
  t.field("soundOff", &main_UI::soundOff);
  t.field("mode_pop_up", &main_UI::mode_pop_up);
  t.field("health_store", &main_UI::health_store);
  t.field("coin_store", &main_UI::coin_store);
  t.field("settingPanel", &main_UI::settingPanel);
  t.field("daily_reward_landscape", &main_UI::daily_reward_landscape);
  t.field("mode_text", &main_UI::mode_text);
  t.field("mode_counter", &main_UI::mode_counter);
  t.field("mode_btn", &main_UI::mode_btn);
  t.field("title_text", &main_UI::title_text);
  t.field("screens", &main_UI::screens);
  t.field("overlays", &main_UI::overlays);
  t.field("gun_selection_pannel", &main_UI::gun_selection_pannel);
  t.field("mode_back", &main_UI::mode_back);
  t.field("mode_next", &main_UI::mode_next);
  t.field("hm", &main_UI::hm);
  t.field("hmode", &main_UI::hmode);
  t.field("map_btn", &main_UI::map_btn);
  t.field("mode_lock", &main_UI::mode_lock);
  t.field("str", &main_UI::str);

  t.op("play", &main_UI::play);
  t.op("exit", &main_UI::exit);
  t.op("yes", &main_UI::yes);
  t.op("no", &main_UI::no);
  t.op("goToShop", &main_UI::goToShop);
  t.op("showSetting", &main_UI::showSetting);
  t.op("hideSetting", &main_UI::hideSetting);
  t.op("sound_on_func", &main_UI::sound_on_func);
  t.op("sound_off_func", &main_UI::sound_off_func);
  t.op("showDailyReward", &main_UI::showDailyReward);
  t.op("show_health_store", &main_UI::show_health_store);
  t.op("show_coin_store", &main_UI::show_coin_store);
  t.op("hide_store", &main_UI::hide_store);
  t.op("hide_pop_up", &main_UI::hide_pop_up);
  t.op("GDPR_no", &main_UI::GDPR_no);
  t.op("privacy_policy", &main_UI::privacy_policy);
  t.op("privacy_policy2", &main_UI::privacy_policy2);
  t.op("rate_us", &main_UI::rate_us);
  t.op("more_game", &main_UI::more_game);
  t.op("mode_select", &main_UI::mode_select);
  t.op("next_mode", &main_UI::next_mode);
  t.op("prev_mode", &main_UI::prev_mode);
  t.op("map_select", &main_UI::map_select);
  t.op("story_select", &main_UI::story_select);
  t.op("show_main_menu", &main_UI::show_main_menu);
  // These references are used without a null test by the operations below, so an unset one is
  // reported by name here.
  t.check([](const main_UI& m) {
    return frontend::first_unset({{"loading_panel", bool(m.loading_panel)},
                                  {"main_menu_panel", bool(m.main_menu_panel)},
                                  {"mode_selection_pannel", bool(m.mode_selection_pannel)},
                                  {"map_selection_pannel", bool(m.map_selection_pannel)},
                                  {"story_selection_pannel", bool(m.story_selection_pannel)},
                                  {"gdpr_panel", bool(m.gdpr_panel)},
                                  {"level_selection", bool(m.level_selection)},
                                  {"exit_panel", bool(m.exit_panel)},
                                  {"sound_on", bool(m.sound_on)},
                                  {"soundOff", bool(m.soundOff)},
                                  {"mode_pop_up", bool(m.mode_pop_up)},
                                  {"health_store", bool(m.health_store)},
                                  {"coin_store", bool(m.coin_store)},
                                  {"settingPanel", bool(m.settingPanel)},
                                  {"daily_reward_landscape", bool(m.daily_reward_landscape)},
                                  {"mode_text", bool(m.mode_text)},
                                  {"title_text", bool(m.title_text)}});
  });
  // on_first_frame looks both panels up with screen_of when it opens on the level list, and that
  // throws if one is not listed. An unset panel is passed over, since the check above already
  // names it.
  t.check([](const main_UI& m) -> std::string {
    for (const auto* panel : {&m.main_menu_panel, &m.mode_selection_pannel})
      if (*panel && std::ranges::none_of(m.screens, [&](const MenuScreen& s) { return s.panel == *panel; }))
        return "screens: must hold \"" + (*panel)->path() + "\", where back leads from a start on the level list";
    return "";
  });
}
FL_REGISTER_COMPONENT(main_UI)

void main_UI::on_first_frame() {
  mode_counter = 0;
  title_text->text = "";
  // A mission may have left the game paused.
  clock().set_game_speed(1);

  // The scene may have been saved with some of these panels active, so the start hides them before
  // choosing one to show.
  main_menu_panel->set_active(false);
  map_selection_pannel->set_active(false);
  level_selection->set_active(false);
  mode_selection_pannel->set_active(false);
  loading_panel->set_active(false);

  if (isFromNext) {
    // Cleared at once, so that the next ordinary start of the menu goes through the loading screen
    // again.
    isFromNext = false;
    level_selection->set_active(true);
    // Back from there goes the way a mission is reached: the modes, then the main menu.
    trail_.start_behind({screen_of(main_menu_panel), screen_of(mode_selection_pannel)});
    follow_screen();
  } else {
    loading_panel->set_active(true);
    start_routine(show_main_menu());
  }
  // mode_select tests these two keys. Writing 1 at each menu start opens modes 2 and 3, so their
  // unlock notices appear only if a key is 0 again by then.
  prefs().set(keys::Mode2_Open, 1);
  prefs().set(keys::Mode3_Open, 1);
}

// The caller puts up loading_panel itself; this routine only waits and takes it down. The menu is
// shown before the loading panel goes, so there is no moment with neither on view.
fl::Routine main_UI::show_main_menu() {
  co_await fl::wait(0.5);
  main_menu_panel->set_active(true);
  loading_panel->set_active(false);
  if (SoundManager::Instance) SoundManager::Instance->PlayBGMusic();
}

// Static, so item_selection can close the shop without holding a main_UI. The lookup needs the
// shop object to be active, so hide it by its Canvas only: deactivating the object would make a
// later call throw. The null chain folds a missing object and a missing Canvas into one error.
void main_UI::show_gun_selection(bool shown) {
  fl::SceneObject* shop = find("GunSelection");
  fl::Canvas* canvas = shop ? shop->get_component<fl::Canvas>() : nullptr;
  if (!canvas) throw fl::MissingReference("the menu needs an active object \"GunSelection\" with a Canvas");
  canvas->set_enabled(shown);
}

// Catches screen changes made outside this class, such as item_selection::got_to_next showing its
// next panel.
void main_UI::on_late_frame() { follow_screen(); }

// The trail must be brought up to date before the title is asked for, as the title depends on the
// screen it found. When there is no title to give, the old text stays.
void main_UI::follow_screen() {
  trail_.follow(screens);
  if (const std::string* title = trail_.title(screens, overlays)) title_text->text = *title;
}

// Turns a panel into its position in screens, the form the trail works with. It throws instead of
// returning -1, so callers can use the result as an index.
int main_UI::screen_of(const fl::Ref<fl::SceneObject>& panel) const {
  for (int i = 0; i < static_cast<int>(screens.size()); ++i)
    if (screens[i].panel == panel) return i;
  throw fl::MissingReference("main_UI: the panel \"" + panel->path() + "\" is not among its screens");
}

// Reached from mode_select and, through the MenuNotice interface, from level_selection when a mode
// has no mission scene.
void main_UI::show_notice(const std::string& text) {
  mode_pop_up->set_active(true);
  mode_text->text = text;
}

void main_UI::play() {
  main_menu_panel->set_active(false);
  mode_selection_pannel->set_active(true);
  SoundManager::click();
  follow_screen();
}

void main_UI::exit() {
  // Panels may have changed since the last late frame, so the trail is refreshed before it decides
  // where back leads.
  follow_screen();
  if (const MenuOverlay* over = MenuTrail::top_overlay(overlays)) {
    // Pressing the overlay's own button runs whatever that button is bound to, so back and a tap
    // close it the same way. An overlay without a close button still uses up the press, and the
    // screen beneath does not change.
    if (over->close) over->close->press();
    follow_screen();
    return;
  }
  SoundManager::click();
  // A negative result means there is no earlier screen, so the player is asked about quitting.
  // Otherwise two panels swap: after a start on the level list, the first back hides the levels
  // and shows the modes.
  const int back_to = trail_.previous();
  if (back_to < 0) {
    exit_panel->set_active(true);
  } else {
    MenuTrail::set_shown(*screens[static_cast<size_t>(trail_.current())].panel, false);
    MenuTrail::set_shown(*screens[static_cast<size_t>(back_to)].panel, true);
  }
  follow_screen();
}

void main_UI::yes() {
  SoundManager::click();
  host().quit();
}

void main_UI::no() {
  SoundManager::click();
  exit_panel->set_active(false);
  follow_screen();
}

void main_UI::goToShop() {
  SoundManager::click();
  main_menu_panel->set_active(false);
  show_gun_selection(true);
  // A fresh save has chosen no mode yet: the shop's way to the levels plays the first open one.
  if (prefs().get(keys::SelectMode) == 0) prefs().set(keys::SelectMode, 1);
  follow_screen();
}

// On a desktop the one settings screen opens instead, with the music switch among its rows.
void main_UI::showSetting() {
  SoundManager::click();
  if (host().has_settings_screen())
    host().open_settings();
  else
    settingPanel->set_active(true);
}

void main_UI::hideSetting() {
  SoundManager::click();
  settingPanel->set_active(false);
}

void main_UI::sound_on_func() {
  soundOff->set_active(true);
  sound_on->set_active(false);
  prefs().set(keys::Sound, 0);
  if (SoundManager::Instance) SoundManager::Instance->PlayBGMusic();
}

void main_UI::sound_off_func() {
  soundOff->set_active(false);
  sound_on->set_active(true);
  prefs().set(keys::Sound, 1);
  if (SoundManager::Instance) SoundManager::Instance->StopBGMusic();
}

void main_UI::showDailyReward() {
  SoundManager::click();
  daily_reward_landscape->set_active(true);
}

// The stores open over whichever screen their counter was pressed on, and close back to it.
void main_UI::show_health_store() {
  SoundManager::click();
  health_store->set_active(true);
  // Opening one store closes the other, so the two do not lie on top of each other;
  // show_coin_store does the same the other way round.
  coin_store->set_active(false);
  follow_screen();
}

void main_UI::show_coin_store() {
  SoundManager::click();
  health_store->set_active(false);
  coin_store->set_active(true);
  follow_screen();
}

// Closes both stores without asking which is open, so one operation serves the close button of
// either.
void main_UI::hide_store() {
  SoundManager::click();
  health_store->set_active(false);
  coin_store->set_active(false);
  follow_screen();
}

void main_UI::hide_pop_up() {
  SoundManager::click();
  mode_pop_up->set_active(false);
}

// Leads to the menu by the same steps as an ordinary start: loading panel up, then the routine
// that replaces it.
void main_UI::GDPR_no() {
  SoundManager::click();
  gdpr_panel->set_active(false);
  loading_panel->set_active(true);
  start_routine(show_main_menu());
}

void main_UI::privacy_policy() {
  SoundManager::click();
  host().open_link(host().settings().privacy_policy_link);
}

// Unlike privacy_policy, this one also records the answer in ShowGDPR and moves on to the menu.
// The routine may be started before loading_panel is shown because it waits half a second before
// hiding that panel.
void main_UI::privacy_policy2() {
  SoundManager::click();
  prefs().set(keys::ShowGDPR, 1);
  start_routine(show_main_menu());
  loading_panel->set_active(true);
  gdpr_panel->set_active(false);
  host().open_link(host().settings().privacy_policy_link);
}

void main_UI::rate_us() {
  SoundManager::click();
  // The package id is appended as it is, so the link in the settings has to end exactly where the
  // id belongs.
  host().open_link(host().settings().store_details_link + host().package_id());
}

void main_UI::more_game() {
  SoundManager::click();
  host().open_link(host().settings().more_games_link);
}

// Modes 1 and 3 lead through the gun shop, while mode 2 goes straight to the level list. A closed
// mode returns after its notice, before a panel is switched or the choice is saved, so the player
// stays on the mode screen with the old mode.
void main_UI::mode_select(int mode_val) {
  SoundManager::click();
  if (mode_val == 3) {
    if (prefs().get(keys::Mode3_Open) == 0) {
      show_notice("Complete 5 Level of Mode 2 to unlock this map");
      return;
    }
    mode_selection_pannel->set_active(false);
    show_gun_selection(true);
  } else if (mode_val == 2) {
    if (prefs().get(keys::Mode2_Open) == 0) {
      show_notice("Complete 5 Level of Mode 1 to unlock this map");
      return;
    }
    mode_selection_pannel->set_active(false);
    level_selection->set_active(true);
  } else if (mode_val == 1) {
    mode_selection_pannel->set_active(false);
    show_gun_selection(true);
  } else {
    // An unknown number must not reach the store, because the level list and the mission loader
    // read the mode from there.
    return;
  }
  // Saved before the refresh, because SetLevelSelectionButton takes the mode from the store.
  // Picking mode 2 the other way round would build the list from the previous mode's record.
  prefs().set(keys::SelectMode, mode_val);
  refresh_level_list();
  follow_screen();
}

// Only the sign of step counts, and the counter stops at either end: with three buttons it runs
// from 0 to 2, and next at 2 shows button 2 again.
void main_UI::show_mode_button(int step) {
  SoundManager::click();
  // The size is cast before subtracting, so an empty list gives -1 instead of wrapping round. The
  // range test further down then shows no button.
  int last = static_cast<int>(mode_btn.size()) - 1;
  if (step > 0 && mode_counter < last) ++mode_counter;
  if (step < 0 && mode_counter > 0) --mode_counter;
  // A notice still open speaks of the mode being left, so it goes before the next button appears.
  hide_pop_up();
  for (auto& button : mode_btn) button->set_active(false);
  if (mode_counter >= 0 && mode_counter <= last) mode_btn[static_cast<size_t>(mode_counter)]->set_active(true);
}

void main_UI::next_mode() { show_mode_button(+1); }
void main_UI::prev_mode() { show_mode_button(-1); }

void main_UI::map_select(int map_val) {
  SoundManager::click();
  map_selection_pannel->set_active(false);
  level_selection->set_active(true);
  prefs().set(keys::SelectMap, map_val);
  refresh_level_list();
  follow_screen();
}

void main_UI::story_select(int story_val) {
  SoundManager::click();
  story_selection_pannel->set_active(false);
  level_selection->set_active(true);
  prefs().set(keys::SelectStory, story_val);
  refresh_level_list();
  follow_screen();
}

// The list is rebuilt in place because its own first-frame setup saw the mode saved at that time.
// The object is looked up by name on each call, and a missing one throws rather than leaving old
// locks on view.
void main_UI::refresh_level_list() {
  fl::SceneObject* holder = find("GameObject");
  // The leading :: is needed, as main_UI has a panel member of the same name that hides the class.
  auto* list = holder ? holder->get_component<::level_selection>() : nullptr;
  if (!list) throw fl::MissingReference("the menu needs an active object \"GameObject\" with level_selection");
  list->SetLevelSelectionButton();
}
