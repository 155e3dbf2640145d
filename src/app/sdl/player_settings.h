#pragma once
// The player's own settings of the windowed game, kept in the preference store under keys of
// their own ("fireline." first, so they never meet the game's keys).
#include "engine/store/pref_key.h"

namespace fl {

class AudioSystem;
class PreferenceStore;

namespace settings_keys {
inline const PrefKey<float> MouseSensitivity{"fireline.mouse_sensitivity", 1};
inline const PrefKey<int> InvertLook{"fireline.invert_look", 0};        // 0/1
inline const PrefKey<float> FieldOfView{"fireline.field_of_view", 90};  // horizontal degrees
inline const PrefKey<float> MasterVolume{"fireline.master_volume", 1};  // 0..1, and so are the groups
inline const PrefKey<float> MusicVolume{"fireline.music_volume", 1};
inline const PrefKey<float> EffectsVolume{"fireline.effects_volume", 1};
inline const PrefKey<float> InterfaceVolume{"fireline.interface_volume", 1};
inline const PrefKey<int> Fullscreen{"fireline.fullscreen", 0};  // 0/1
// 0 low, 1 medium, 2 high; -1 (nothing saved): the renderer picks by the GL driver.
inline const PrefKey<int> Quality{"fireline.quality", -1};
inline const PrefKey<int> FrameCap{"fireline.frame_cap", 60};    // frames a second, 0 for none
// The window as the player last left it (in screen points); 0 wide: never saved.
inline const PrefKey<int> WindowWidth{"fireline.window_width", 0};
inline const PrefKey<int> WindowHeight{"fireline.window_height", 0};
inline const PrefKey<int> WindowX{"fireline.window_x", 0};
inline const PrefKey<int> WindowY{"fireline.window_y", 0};
}  // namespace settings_keys

struct PlayerSettings {
  static constexpr float kMinSensitivity = 0.2f, kMaxSensitivity = 4;
  static constexpr float kMinFieldOfView = 70, kMaxFieldOfView = 120;
  static constexpr int kFrameCaps[] = {0, 60, 120, 144, 240};
  static constexpr int kMinWindowSide = 320, kMaxWindowSide = 16384, kMaxWindowOffset = 65536;

  float mouse_sensitivity = settings_keys::MouseSensitivity.fallback;
  bool invert_look = settings_keys::InvertLook.fallback == 1;
  float field_of_view = settings_keys::FieldOfView.fallback;
  float master_volume = settings_keys::MasterVolume.fallback;
  float music_volume = settings_keys::MusicVolume.fallback;
  float effects_volume = settings_keys::EffectsVolume.fallback;
  float interface_volume = settings_keys::InterfaceVolume.fallback;
  bool fullscreen = settings_keys::Fullscreen.fallback == 1;
  int quality = settings_keys::Quality.fallback;
  int frame_cap = settings_keys::FrameCap.fallback;
  int window_width = 0, window_height = 0, window_x = 0, window_y = 0;  // width 0: the default window

  // Absent keys keep the defaults. A value out of range (or of another kind) is logged with
  // its key and the value used instead; the store keeps what it had until the player changes it.
  static PlayerSettings load(const PreferenceStore& store);
  void save(PreferenceStore& store) const;
  // Brings every value into its range.
  void clamp();
  void apply_volumes(AudioSystem& audio) const;
  // The camera's vertical field of view for a picture of this shape.
  float vertical_field_of_view(float width, float height) const;
};

}  // namespace fl
