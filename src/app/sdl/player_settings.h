#pragma once
// The player's own settings of the windowed game, kept in the preference store under keys of
// their own ("fireline." first, so they never meet the game's keys).
#include <string>

namespace fl {

class AudioSystem;
class PreferenceStore;

namespace settings_keys {
inline constexpr const char* MouseSensitivity = "fireline.mouse_sensitivity";  // float
inline constexpr const char* InvertLook = "fireline.invert_look";              // int 0/1
inline constexpr const char* FieldOfView = "fireline.field_of_view";           // float, degrees
inline constexpr const char* MasterVolume = "fireline.master_volume";          // float 0..1
inline constexpr const char* MusicVolume = "fireline.music_volume";            // float 0..1
inline constexpr const char* EffectsVolume = "fireline.effects_volume";        // float 0..1
inline constexpr const char* InterfaceVolume = "fireline.interface_volume";    // float 0..1
inline constexpr const char* Fullscreen = "fireline.fullscreen";               // int 0/1
}  // namespace settings_keys

struct PlayerSettings {
  static constexpr float kMinSensitivity = 0.2f, kMaxSensitivity = 4;
  static constexpr float kMinFieldOfView = 50, kMaxFieldOfView = 100;

  float mouse_sensitivity = 1;
  bool invert_look = false;
  float field_of_view = 60;
  float master_volume = 1;
  float music_volume = 1, effects_volume = 1, interface_volume = 1;
  bool fullscreen = false;

  // Absent keys keep the defaults. A value out of range (or of another kind) is logged with
  // its key and the value used instead; the store keeps what it had until the player changes it.
  static PlayerSettings load(const PreferenceStore& store);
  void save(PreferenceStore& store) const;
  // Brings every value into its range.
  void clamp();
  void apply_volumes(AudioSystem& audio) const;
};

}  // namespace fl
