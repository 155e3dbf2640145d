#include "app/sdl/player_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/store/preference_store.h"

namespace fl {

namespace {

float load_float(const PreferenceStore& store, const char* key, float fallback, float lo, float hi) {
  if (!store.has(key)) return fallback;
  float sentinel = -1e30f;
  float v = store.get_float(key, sentinel);
  if (v == sentinel || !std::isfinite(v)) {
    log().info("setting {} is not a number: using {}", key, fallback);
    return fallback;
  }
  float used = std::clamp(v, lo, hi);
  if (used != v) log().info("setting {} = {} is out of range {}..{}: using {}", key, v, lo, hi, used);
  return used;
}

bool load_flag(const PreferenceStore& store, const char* key, bool fallback) {
  if (!store.has(key)) return fallback;
  constexpr int kSentinel = -999999;
  int v = store.get_int(key, kSentinel);
  if (v != 0 && v != 1) {
    log().info("setting {} is not 0 or 1: using {}", key, fallback ? 1 : 0);
    return fallback;
  }
  return v == 1;
}

}  // namespace

PlayerSettings PlayerSettings::load(const PreferenceStore& store) {
  PlayerSettings s;
  s.mouse_sensitivity =
      load_float(store, settings_keys::MouseSensitivity, s.mouse_sensitivity, kMinSensitivity, kMaxSensitivity);
  s.invert_look = load_flag(store, settings_keys::InvertLook, s.invert_look);
  s.field_of_view = load_float(store, settings_keys::FieldOfView, s.field_of_view, kMinFieldOfView, kMaxFieldOfView);
  s.master_volume = load_float(store, settings_keys::MasterVolume, s.master_volume, 0, 1);
  s.music_volume = load_float(store, settings_keys::MusicVolume, s.music_volume, 0, 1);
  s.effects_volume = load_float(store, settings_keys::EffectsVolume, s.effects_volume, 0, 1);
  s.interface_volume = load_float(store, settings_keys::InterfaceVolume, s.interface_volume, 0, 1);
  s.fullscreen = load_flag(store, settings_keys::Fullscreen, s.fullscreen);
  return s;
}

void PlayerSettings::clamp() {
  mouse_sensitivity = std::clamp(mouse_sensitivity, kMinSensitivity, kMaxSensitivity);
  field_of_view = std::clamp(field_of_view, kMinFieldOfView, kMaxFieldOfView);
  master_volume = std::clamp(master_volume, 0.0f, 1.0f);
  music_volume = std::clamp(music_volume, 0.0f, 1.0f);
  effects_volume = std::clamp(effects_volume, 0.0f, 1.0f);
  interface_volume = std::clamp(interface_volume, 0.0f, 1.0f);
}

void PlayerSettings::apply_volumes(AudioSystem& audio) const {
  audio.set_master_volume(master_volume);
  audio.set_group_volume(AudioGroup::music, music_volume);
  audio.set_group_volume(AudioGroup::effects, effects_volume);
  audio.set_group_volume(AudioGroup::interface, interface_volume);
}

void PlayerSettings::save(PreferenceStore& store) const {
  store.set_float(settings_keys::MouseSensitivity, mouse_sensitivity);
  store.set_int(settings_keys::InvertLook, invert_look ? 1 : 0);
  store.set_float(settings_keys::FieldOfView, field_of_view);
  store.set_float(settings_keys::MasterVolume, master_volume);
  store.set_float(settings_keys::MusicVolume, music_volume);
  store.set_float(settings_keys::EffectsVolume, effects_volume);
  store.set_float(settings_keys::InterfaceVolume, interface_volume);
  store.set_int(settings_keys::Fullscreen, fullscreen ? 1 : 0);
}

}  // namespace fl
