#pragma once
// The windowed front end: the game in an SDL window, and pictures of scenes.
#include <string>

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

// Starts `scene`, runs `frames` frames of 1/60 s and writes the picture (1280×720) to `out_png`.
int run_screenshot(Application& app, const std::string& scene, const std::string& out_png, int frames);

}  // namespace fl
