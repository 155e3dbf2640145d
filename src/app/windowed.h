#pragma once
// The windowed front end: the game in an SDL window, and pictures of scenes.
//
// Controls: mouse to look (the mouse is taken by a click on the world in a mission and given back
// by Escape, a pause or leaving the mission), left button fires, right aims; W A S D or the
// arrows move, Shift runs, Space jumps, R reloads, Q or the wheel changes gun, H spends a health
// box, M shows and hides the minimap (the settings screen rebinds each of these); Escape pauses a
// mission and goes back in the menu (the game reads these from fl::Input).
// F10 opens the settings screen, F11 switches fullscreen. While the mouse is free, the arrows
// move a focus between the buttons and Return presses the focused one. A game controller works
// too: left stick moves, right stick looks, triggers fire and aim, A jumps, X reloads, Y changes
// gun, B spends a health box, Start pauses; in menus the D-pad moves the focus and A presses.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/random.h"

namespace fl {

class Application;

struct PlayOptions {
  bool fullscreen = false;  // start fullscreen whatever the saved setting says
  std::string first_scene = "main_menu";
};

// Exit status when no window (or no OpenGL 3.3 context) can be had.
constexpr int kNoWindowExit = 4;

// Opens the window, starts `first_scene` and runs until the game quits or the window closes.
// Returns the exit status; a window that cannot be opened prints why and returns kNoWindowExit.
int run_play(Application& app, const PlayOptions& options);

struct TimedemoOptions {
  std::string script;
  int width = 1280, height = 720;
  double seconds = 0;  // > 0: stop after this many seconds of frames
  int quality = -1;    // 0 low, 1 medium, 2 high; else the GL driver's default
  uint64_t seed = Random::kDefaultSeed;
  bool verbose = false;
};

// Plays a script in a window with no frame cap and no vsync (from a fresh temporary data folder)
// and prints one line: frames, seconds, average fps, median and 99th-percentile frame time. The
// script's transcript is printed only when a step failed. Returns the script's exit status.
int run_timedemo(const TimedemoOptions& options);

// Shows the game in a window while something else steps it (the windowed demo): each frame is
// drawn and paced to real time. The window stays while the returned handle lives; null when no
// window can be had (the reason is printed).
std::shared_ptr<void> watch(Application& app);

// A message window over the desktop (an error to read before the program stops); returns once
// it is closed, at once when there is no window system.
void show_message_window(const std::string& title, const std::string& text);

struct ScreenshotOptions {
  std::string scene, out_png;
  int frames = 30;
  std::string script;  // steps to play after the scene starts, before the frames
  std::string settings_page;  // "video", ...: the settings screen drawn over the scene
  bool world_only = false;    // the 3D scene alone, none of its canvases
  // Also the texts drawn (words, box, colour) as JSON, and the same picture without them beside it
  // (bare_picture_of): for a check of their contrast against what lies behind them.
  std::string texts_json;
  int width = 1280, height = 720;
  std::string data_dir;  // empty: the default one, or a store of its own for a script
  uint64_t seed = Random::kDefaultSeed;
  bool verbose = false;
};

// NAME.bare.png beside NAME.json.
std::string bare_picture_of(const std::string& texts_json);

// Starts the scene, plays the script's steps (if any), runs `frames` frames of 1/60 s and writes
// the picture to `out_png`, with the settings screen over it when a page is named. A script step
// that fails prints the transcript and no picture.
int run_screenshot(const ScreenshotOptions& options);

}  // namespace fl
