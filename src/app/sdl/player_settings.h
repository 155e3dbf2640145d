#pragma once
// The player's own settings of the windowed game, kept in the preference store under keys of
// their own ("fireline." first, so they never meet the game's keys).
#include <array>
#include <string>
#include <vector>

#include "engine/input/sdl/binding.h"
#include "engine/store/pref_key.h"

namespace fl {

class AudioSystem;
class PreferenceStore;
enum class HrtfMode;
struct LookSettings;

namespace settings_keys {
inline const PrefKey<float> MouseSensitivity{"fireline.mouse_sensitivity", 1};
inline const PrefKey<int> InvertLook{"fireline.invert_look", 0};        // 0/1
inline const PrefKey<int> MouseSmoothing{"fireline.mouse_smoothing", 0};  // 0/1
inline const PrefKey<float> ControllerSensitivity{"fireline.controller_sensitivity", 1};
inline const PrefKey<float> ControllerDeadZone{"fireline.controller_dead_zone", 0.15f};  // of the stick's travel
inline const PrefKey<float> FieldOfView{"fireline.field_of_view", 90};  // horizontal degrees
inline const PrefKey<float> MasterVolume{"fireline.master_volume", 1};  // 0..1, and so are the groups
inline const PrefKey<float> MusicVolume{"fireline.music_volume", 1};
inline const PrefKey<float> EffectsVolume{"fireline.effects_volume", 1};
inline const PrefKey<float> InterfaceVolume{"fireline.interface_volume", 1};
inline const PrefKey<int> Hrtf{"fireline.hrtf", 1};  // head-related filtering: see kHrtfModes
inline const PrefKey<int> WindowMode{"fireline.window_mode", 0};  // 0 windowed, 1 fullscreen, 2 borderless
// Saved by earlier versions (0/1); read only while no window mode is saved.
inline const PrefKey<int> SavedFullscreen{"fireline.fullscreen", 0};
inline const PrefKey<int> Vsync{"fireline.vsync", 1};             // 0/1
inline const PrefKey<float> Brightness{"fireline.brightness", 1};
// 0 low, 1 medium, 2 high, saved only once the player chooses; -1 (nothing saved): the renderer
// picks by the GL driver, anew on every run.
inline const PrefKey<int> Quality{"fireline.quality", -1};
// The frame rate each quality (the number at the end) last ran at in play; 0: not yet.
inline const PrefKeyFamily<float> QualityFps{"fireline.quality_fps", 0};
inline const PrefKey<int> FrameCap{"fireline.frame_cap", 60};    // frames a second, 0 for none
inline const PrefKey<int> CrosshairStyle{"fireline.crosshair_style", 0};  // see kCrosshairStyles
inline const PrefKey<int> CrosshairColor{"fireline.crosshair_color", 0};  // see kCrosshairColors
inline const PrefKey<float> CrosshairSize{"fireline.crosshair_size", 1};
inline const PrefKey<int> ShowFps{"fireline.show_fps", 0};  // 0/1
inline const PrefKey<float> UiScale{"fireline.ui_scale", 1};   // the HUD over the world, 0.75..1.5
inline const PrefKey<int> AimMode{"fireline.aim_mode", 0};     // 0 hold the key, 1 toggle
inline const PrefKey<int> RunMode{"fireline.run_mode", 0};     // 0 hold the key, 1 toggle
// The window as the player last left it (in screen points); 0 wide: never saved. In windowed
// mode its size is the resolution; fullscreen takes the display's mode nearest to it.
inline const PrefKey<int> WindowWidth{"fireline.window_width", 0};
inline const PrefKey<int> WindowHeight{"fireline.window_height", 0};
inline const PrefKey<int> WindowX{"fireline.window_x", 0};
inline const PrefKey<int> WindowY{"fireline.window_y", 0};
}  // namespace settings_keys

// A game key the player binds on the settings screen, saved as the binding's name.
struct ControlAction {
  const char* label;  // "Jump"
  Key key;
  PrefKey<std::string> pref;  // "fireline.key.jump", the default binding's name
};
// In the order the settings screen lists them.
const std::vector<ControlAction>& control_actions();

struct PlayerSettings {
  static constexpr float kMinSensitivity = 0.2f, kMaxSensitivity = 4;
  static constexpr float kMinDeadZone = 0.05f, kMaxDeadZone = 0.5f;
  static constexpr float kMinFieldOfView = 70, kMaxFieldOfView = 120;
  static constexpr float kMinBrightness = 0.5f, kMaxBrightness = 1.5f;
  static constexpr float kMinCrosshairSize = 0.5f, kMaxCrosshairSize = 2;
  static constexpr float kMinUiScale = 0.75f, kMaxUiScale = 1.5f;
  static constexpr const char* kKeyModes[] = {"Hold", "Toggle"};
  static constexpr const char* kMarkerSets[] = {"Standard", "Colour-blind safe"};
  static constexpr int kFrameCaps[] = {0, 60, 120, 144, 240};
  static constexpr const char* kWindowModes[] = {"Windowed", "Fullscreen", "Borderless"};
  // In the order of HrtfMode; "Auto" leaves it to the device (on for headphones).
  static constexpr const char* kHrtfModes[] = {"Off", "Auto", "On"};
  static constexpr const char* kCrosshairStyles[] = {"Cross", "Dot", "Cross and dot", "Circle", "None"};
  static constexpr const char* kCrosshairColors[] = {"White", "Green", "Yellow", "Cyan", "Red", "Magenta"};
  static constexpr int kMinWindowSide = 320, kMaxWindowSide = 16384, kMaxWindowOffset = 65536;
  // A quality that ran below kSlowFps is shown as too slow here.
  static constexpr float kSlowFps = 30, kMaxFps = 100000;

  float mouse_sensitivity = settings_keys::MouseSensitivity.fallback;
  bool invert_look = settings_keys::InvertLook.fallback == 1;
  bool mouse_smoothing = settings_keys::MouseSmoothing.fallback == 1;
  float controller_sensitivity = settings_keys::ControllerSensitivity.fallback;
  float controller_dead_zone = settings_keys::ControllerDeadZone.fallback;
  std::vector<Binding> bindings = default_bindings();  // one for each of control_actions()
  float field_of_view = settings_keys::FieldOfView.fallback;
  float master_volume = settings_keys::MasterVolume.fallback;
  float music_volume = settings_keys::MusicVolume.fallback;
  float effects_volume = settings_keys::EffectsVolume.fallback;
  float interface_volume = settings_keys::InterfaceVolume.fallback;
  int hrtf = settings_keys::Hrtf.fallback;  // an index of kHrtfModes
  int window_mode = settings_keys::WindowMode.fallback;  // an index of kWindowModes
  bool vsync = settings_keys::Vsync.fallback == 1;
  float brightness = settings_keys::Brightness.fallback;
  int quality = settings_keys::Quality.fallback;
  std::array<float, 3> quality_fps{};  // by quality, as settings_keys::QualityFps
  int frame_cap = settings_keys::FrameCap.fallback;
  int difficulty = 1;  // the framework's saved difficulty, 0 easy .. 2 hard
  int crosshair_style = settings_keys::CrosshairStyle.fallback;
  int crosshair_color = settings_keys::CrosshairColor.fallback;
  float crosshair_size = settings_keys::CrosshairSize.fallback;
  bool show_fps = settings_keys::ShowFps.fallback == 1;
  float ui_scale = settings_keys::UiScale.fallback;
  int aim_mode = settings_keys::AimMode.fallback;  // an index of kKeyModes
  int run_mode = settings_keys::RunMode.fallback;
  int marker_set = 0;     // the framework's saved marker set, an index of kMarkerSets
  bool captions = false;  // the framework's saved captions switch
  int window_width = 0, window_height = 0, window_x = 0, window_y = 0;  // width 0: the default window
  // The game's own music switch (its "Sound" key), which the front end reads and writes itself.
  bool music_on = false;

  static std::vector<Binding> default_bindings();
  // Absent keys keep the defaults. A value out of range (or of another kind) is logged with
  // its key and the value used instead; the store keeps what it had until the player changes it.
  static PlayerSettings load(const PreferenceStore& store);
  void save(PreferenceStore& store) const;
  // Brings every value into its range.
  void clamp();
  void apply_volumes(AudioSystem& audio) const;
  HrtfMode hrtf_mode() const { return static_cast<HrtfMode>(hrtf); }
  LookSettings look() const;
  // What each binding drives, for SdlInput.
  std::vector<KeyBinding> key_bindings() const;
  // The name of what drives `key` ("" when nothing does).
  std::string binding_name_of(Key key) const;
  // The actions other than `action` bound to the same input.
  std::vector<int> conflicts_of(int action) const;
  // The camera's vertical field of view for a picture of this shape.
  float vertical_field_of_view(float width, float height) const;
};

}  // namespace fl
