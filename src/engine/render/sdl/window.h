#pragma once
// The game window with its OpenGL 3.3 core context.
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace fl {

struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;

  // Opens the window. A hidden one (for pictures) may also live on an offscreen driver when there
  // is no display. Throws WindowError saying why not.
  Window(const std::string& title, int width, int height, bool hidden);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable size in pixels.
  int width() const;
  int height() const;
  bool fullscreen() const { return fullscreen_; }
  void set_fullscreen(bool on);
  void swap();
  SDL_Window* sdl() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
};

}  // namespace fl
