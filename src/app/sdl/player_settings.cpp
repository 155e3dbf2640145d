/*
 * Reads the player's settings from the preference store, checks them, writes them back, and turns
 * them into the forms that audio, input and the camera take. load goes key by key through the
 * small loaders below, so one bad value costs only that setting and the rest still load.
 * control_actions() fixes an order that the bindings vector shares: entry i of one belongs to
 * entry i of the other, and every loop over bindings relies on it. Some fields use a special value
 * for "nothing chosen yet" (quality -1, a frame rate or window width of 0), which save leaves
 * unwritten.
 */
#include "app/sdl/player_settings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/sdl/sdl_input.h"
#include "engine/store/preference_store.h"
#include "framework/difficulty.h"
#include "framework/marker_set.h"
#include "framework/sound_captions.h"

namespace fl {

namespace {

// Absent keys give the declared default quietly; a value of another kind or out of range is logged.
float load_float(const PreferenceStore& store, const PrefKey<float>& key, float lo, float hi) {
  if (!store.has(key)) return key.fallback;
  std::optional<float> v = store.find(key);
  // NaN has to be caught here because std::clamp would pass it through. Infinity also gives the
  // default instead of the nearest limit.
  if (!v || !std::isfinite(*v)) {
    log().info("setting {} is not a number: using {}", key.name, key.fallback);
    return key.fallback;
  }
  // A finite number is pulled to the nearest limit, not reset: a saved mouse sensitivity of 9
  // becomes 4. The whole-number loaders below fall back to the default instead.
  float used = std::clamp(*v, lo, hi);
  if (used != *v) log().info("setting {} = {} is out of range {}..{}: using {}", key.name, *v, lo, hi, used);
  return used;
}

bool load_flag(const PreferenceStore& store, const PrefKey<int>& key) {
  if (!store.has(key)) return key.fallback == 1;
  std::optional<int> v = store.find(key);
  // An empty optional compares unequal to both 0 and 1, so a value of another kind takes this
  // branch as well.
  if (v != 0 && v != 1) {
    log().info("setting {} is not 0 or 1: using {}", key.name, key.fallback);
    return key.fallback == 1;
  }
  return v == 1;
}

// Valid values are 0 to count - 1. The fallback is returned without that check, which lets Quality
// default to -1, outside its own choices.
int load_choice(const PreferenceStore& store, const PrefKey<int>& key, int count) {
  if (!store.has(key)) return key.fallback;
  std::optional<int> v = store.find(key);
  if (!v || *v < 0 || *v >= count) {
    log().info("setting {} is not one of 0..{}: using the default", key.name, count - 1);
    return key.fallback;
  }
  return *v;
}

// The fallback may lie outside lo..hi on purpose: a window side must be at least 320 but falls
// back to 0, which load then reads as "no saved size".
int load_int(const PreferenceStore& store, const PrefKey<int>& key, int lo, int hi) {
  if (!store.has(key)) return key.fallback;
  std::optional<int> v = store.find(key);
  if (!v || *v < lo || *v > hi) {
    log().info("setting {} is not a whole number in {}..{}: using {}", key.name, lo, hi, key.fallback);
    return key.fallback;
  }
  return *v;
}

// A missing key and an empty name mean different things: the first gives the default binding, the
// second leaves the action unbound. A name that cannot be read gives the default and is logged.
Binding load_binding(const PreferenceStore& store, const PrefKey<std::string>& key) {
  Binding fallback = binding_from_name(key.fallback).value_or(Binding{});
  if (!store.has(key)) return fallback;
  std::string name = store.get(key);
  if (name.empty()) return Binding{};  // the player left it unbound
  std::optional<Binding> b = binding_from_name(name);
  if (!b) {
    log().info("setting {} = \"{}\" is no key, mouse button or wheel: using {}", key.name, name, key.fallback);
    return fallback;
  }
  return *b;
}

// Takes the first entry for the key, or an unbound Binding when the defaults have none.
Binding default_binding(Key key) {
  for (const KeyBinding& kb : default_key_bindings())
    if (kb.key == key) return kb.binding;
  return {};
}

// Builds the preference key from `name`, so "jump" is saved as "fireline.key.jump". Changing a
// name here makes load miss the binding a player has already saved under the old one.
ControlAction action(const char* label, Key key, const char* name) {
  return {label, key, {std::string("fireline.key.") + name, binding_name(default_binding(key))}};
}

int load_frame_cap(const PreferenceStore& store) {
  const PrefKey<int>& key = settings_keys::FrameCap;
  if (!store.has(key)) return key.fallback;
  std::optional<int> v = store.find(key);
  // Only the listed caps are accepted, with no rounding to a neighbour: a saved 100 gives the
  // default of 60. The list in the message is written out by hand and has to change along with
  // kFrameCaps.
  if (!v || std::ranges::find(PlayerSettings::kFrameCaps, *v) == std::end(PlayerSettings::kFrameCaps)) {
    log().info("setting {} is not one of 0, 60, 120, 144, 240: using {}", key.name, key.fallback);
    return key.fallback;
  }
  return *v;
}

}  // namespace

const std::vector<ControlAction>& control_actions() {
  // Built on the first call, so the default bindings are not needed during static initialisation.
  // Entries can be reordered without disturbing saved bindings, because each is stored under its
  // name and not its position.
  static const std::vector<ControlAction> actions{
      action("Move forward", Key::W, "forward"),
      action("Move back", Key::S, "back"),
      action("Move left", Key::A, "left"),
      action("Move right", Key::D, "right"),
      action("Run", Key::Shift, "run"),
      action("Jump", Key::Space, "jump"),
      action("Fire", Key::MouseLeft, "fire"),
      action("Aim", Key::MouseRight, "aim"),
      action("Reload", Key::R, "reload"),
      action("Next gun", Key::Q, "next_gun"),
      action("Health box", Key::H, "health_box"),
      action("Minimap", Key::M, "minimap"),
      action("Reset the range", Key::E, "reset_range"),
  };
  return actions;
}

std::vector<Binding> PlayerSettings::default_bindings() {
  std::vector<Binding> bindings;
  for (const ControlAction& a : control_actions()) bindings.push_back(default_binding(a.key));
  return bindings;
}

// Starts from the declared defaults and replaces the fields one at a time. music_on is not read
// here.
PlayerSettings PlayerSettings::load(const PreferenceStore& store) {
  PlayerSettings s;
  s.mouse_sensitivity = load_float(store, settings_keys::MouseSensitivity, kMinSensitivity, kMaxSensitivity);
  s.invert_look = load_flag(store, settings_keys::InvertLook);
  s.mouse_smoothing = load_flag(store, settings_keys::MouseSmoothing);
  s.controller_sensitivity = load_float(store, settings_keys::ControllerSensitivity, kMinSensitivity, kMaxSensitivity);
  s.controller_dead_zone = load_float(store, settings_keys::ControllerDeadZone, kMinDeadZone, kMaxDeadZone);
  // The vector already holds one default binding per action from its initialiser, so indexing it
  // is in range.
  for (size_t i = 0; i < control_actions().size(); ++i) s.bindings[i] = load_binding(store, control_actions()[i].pref);
  s.field_of_view = load_float(store, settings_keys::FieldOfView, kMinFieldOfView, kMaxFieldOfView);
  s.master_volume = load_float(store, settings_keys::MasterVolume, 0, 1);
  s.music_volume = load_float(store, settings_keys::MusicVolume, 0, 1);
  s.effects_volume = load_float(store, settings_keys::EffectsVolume, 0, 1);
  s.interface_volume = load_float(store, settings_keys::InterfaceVolume, 0, 1);
  s.hrtf = load_choice(store, settings_keys::Hrtf, static_cast<int>(std::size(kHrtfModes)));
  // The older fullscreen flag counts only when it is saved and the window mode is not; it then
  // maps to 1 (fullscreen) or 0 (windowed). After the first save the window mode key exists and
  // decides alone.
  s.window_mode = store.has(settings_keys::WindowMode) || !store.has(settings_keys::SavedFullscreen)
                      ? load_choice(store, settings_keys::WindowMode, static_cast<int>(std::size(kWindowModes)))
                      : (load_flag(store, settings_keys::SavedFullscreen) ? 1 : 0);
  s.vsync = load_flag(store, settings_keys::Vsync);
  s.brightness = load_float(store, settings_keys::Brightness, kMinBrightness, kMaxBrightness);
  s.quality = load_choice(store, settings_keys::Quality, 3);
  for (int q = 0; q < 3; ++q) s.quality_fps[q] = load_float(store, settings_keys::QualityFps(q), 0, kMaxFps);
  s.frame_cap = load_frame_cap(store);
  s.difficulty = fw::Difficulty::load(store).level;
  s.crosshair_style = load_choice(store, settings_keys::CrosshairStyle, static_cast<int>(std::size(kCrosshairStyles)));
  s.crosshair_color = load_choice(store, settings_keys::CrosshairColor, static_cast<int>(std::size(kCrosshairColors)));
  s.crosshair_size = load_float(store, settings_keys::CrosshairSize, kMinCrosshairSize, kMaxCrosshairSize);
  s.show_fps = load_flag(store, settings_keys::ShowFps);
  s.ui_scale = load_float(store, settings_keys::UiScale, kMinUiScale, kMaxUiScale);
  s.aim_mode = load_choice(store, settings_keys::AimMode, 2);
  s.run_mode = load_choice(store, settings_keys::RunMode, 2);
  s.marker_set = load_choice(store, fw::MarkerSetKey, 2);
  s.captions = load_flag(store, fw::CaptionsKey);
  s.window_width = load_int(store, settings_keys::WindowWidth, kMinWindowSide, kMaxWindowSide);
  s.window_height = load_int(store, settings_keys::WindowHeight, kMinWindowSide, kMaxWindowSide);
  s.window_x = load_int(store, settings_keys::WindowX, -kMaxWindowOffset, kMaxWindowOffset);
  s.window_y = load_int(store, settings_keys::WindowY, -kMaxWindowOffset, kMaxWindowOffset);
  // A size is usable only as a pair. A saved 1280 by 100 fails on the height, which becomes 0, and
  // the width is then dropped too, giving the default window.
  if (s.window_width == 0 || s.window_height == 0) s.window_width = s.window_height = 0;
  return s;
}

// Uses the same limits as load, so a value stepped past an end stops where a reload would put it:
// a field of view of 125 becomes 120.
void PlayerSettings::clamp() {
  mouse_sensitivity = std::clamp(mouse_sensitivity, kMinSensitivity, kMaxSensitivity);
  controller_sensitivity = std::clamp(controller_sensitivity, kMinSensitivity, kMaxSensitivity);
  controller_dead_zone = std::clamp(controller_dead_zone, kMinDeadZone, kMaxDeadZone);
  brightness = std::clamp(brightness, kMinBrightness, kMaxBrightness);
  crosshair_size = std::clamp(crosshair_size, kMinCrosshairSize, kMaxCrosshairSize);
  ui_scale = std::clamp(ui_scale, kMinUiScale, kMaxUiScale);
  field_of_view = std::clamp(field_of_view, kMinFieldOfView, kMaxFieldOfView);
  master_volume = std::clamp(master_volume, 0.0f, 1.0f);
  music_volume = std::clamp(music_volume, 0.0f, 1.0f);
  effects_volume = std::clamp(effects_volume, 0.0f, 1.0f);
  interface_volume = std::clamp(interface_volume, 0.0f, 1.0f);
}

// The audio system is handed plain numbers, so this has to be called again after a volume field
// changes.
void PlayerSettings::apply_volumes(AudioSystem& audio) const {
  audio.set_master_volume(master_volume);
  audio.set_group_volume(AudioGroup::music, music_volume);
  audio.set_group_volume(AudioGroup::effects, effects_volume);
  audio.set_group_volume(AudioGroup::interface, interface_volume);
}

// The values are matched to LookSettings by position, so their order must follow that type's.
LookSettings PlayerSettings::look() const {
  return {mouse_sensitivity, invert_look, mouse_smoothing, controller_sensitivity, controller_dead_zone};
}

// Unbound actions are left out. Two actions on the same input both appear, since conflicts are
// reported by conflicts_of and not resolved here.
std::vector<KeyBinding> PlayerSettings::key_bindings() const {
  std::vector<KeyBinding> out;
  for (size_t i = 0; i < control_actions().size(); ++i)
    if (bindings[i].bound()) out.push_back({control_actions()[i].key, bindings[i]});
  return out;
}

std::string PlayerSettings::binding_name_of(Key key) const {
  for (size_t i = 0; i < control_actions().size(); ++i)
    if (control_actions()[i].key == key) return binding_name(bindings[i]);
  return "";
}

// `action` must be a valid index into bindings. Unbound actions never conflict with one another,
// hence the bound() test. If Jump (5) is put on the input of Run (4), conflicts_of(5) gives {4}
// and conflicts_of(4) gives {5}.
std::vector<int> PlayerSettings::conflicts_of(int action) const {
  std::vector<int> out;
  const Binding& b = bindings[static_cast<size_t>(action)];
  for (size_t i = 0; i < bindings.size(); ++i)
    if (static_cast<int>(i) != action && b.bound() && bindings[i] == b) out.push_back(static_cast<int>(i));
  return out;
}

// The setting is a horizontal angle, and the picture's shape acts on the tangent of half of it,
// not on the angle itself. For 90 degrees at 1280×720, tan 45° is 1, times 720 / 1280 gives
// 0.5625, and twice its arctangent is about 58.7 degrees. The lower bound on width avoids a
// division by zero.
float PlayerSettings::vertical_field_of_view(float width, float height) const {
  float half = field_of_view / 2 / kRadToDeg;
  return 2 * std::atan(std::tan(half) * height / std::max(width, 1.0f)) * kRadToDeg;
}

void PlayerSettings::save(PreferenceStore& store) const {
  store.set(settings_keys::MouseSensitivity, mouse_sensitivity);
  store.set(settings_keys::InvertLook, invert_look ? 1 : 0);
  store.set(settings_keys::MouseSmoothing, mouse_smoothing ? 1 : 0);
  store.set(settings_keys::ControllerSensitivity, controller_sensitivity);
  store.set(settings_keys::ControllerDeadZone, controller_dead_zone);
  for (size_t i = 0; i < control_actions().size(); ++i) store.set(control_actions()[i].pref, binding_name(bindings[i]));
  store.set(settings_keys::FieldOfView, field_of_view);
  store.set(settings_keys::MasterVolume, master_volume);
  store.set(settings_keys::MusicVolume, music_volume);
  store.set(settings_keys::EffectsVolume, effects_volume);
  store.set(settings_keys::InterfaceVolume, interface_volume);
  store.set(settings_keys::Hrtf, hrtf);
  store.set(settings_keys::WindowMode, window_mode);
  store.set(settings_keys::Vsync, vsync ? 1 : 0);
  store.set(settings_keys::Brightness, brightness);
  // -1 is not written, so the choice stays with the renderer on the next run.
  if (quality >= 0) store.set(settings_keys::Quality, quality);
  // A quality that has not been measured keeps whatever the store already holds.
  for (int q = 0; q < 3; ++q)
    if (quality_fps[q] > 0) store.set(settings_keys::QualityFps(q), quality_fps[q]);
  store.set(settings_keys::FrameCap, frame_cap);
  store.set(fw::DifficultyKey, difficulty);
  store.set(settings_keys::CrosshairStyle, crosshair_style);
  store.set(settings_keys::CrosshairColor, crosshair_color);
  store.set(settings_keys::CrosshairSize, crosshair_size);
  store.set(settings_keys::ShowFps, show_fps ? 1 : 0);
  store.set(settings_keys::UiScale, ui_scale);
  store.set(settings_keys::AimMode, aim_mode);
  store.set(settings_keys::RunMode, run_mode);
  store.set(fw::MarkerSetKey, marker_set);
  store.set(fw::CaptionsKey, captions ? 1 : 0);
  // The four window values are written together or not at all; with no size known, an earlier
  // saved window stays in the store.
  if (window_width > 0) {
    store.set(settings_keys::WindowWidth, window_width);
    store.set(settings_keys::WindowHeight, window_height);
    store.set(settings_keys::WindowX, window_x);
    store.set(settings_keys::WindowY, window_y);
  }
}

}  // namespace fl
