#pragma once
// The game window with its OpenGL 3.3 core context.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

struct SDL_Window;

namespace fl {

struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class WindowMode { Windowed, Fullscreen, Borderless };

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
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
  WindowMode mode() const { return mode_; }
  // Windowed: a window of `size` (screen points; none keeps the window's own); fullscreen: the
  // display's mode nearest to `size`; borderless: the whole desktop. A mode the display refuses
  // is logged and the window stays as it was.
  void set_mode(WindowMode mode, WindowSize size = {});
  // The window's size in screen points.
  WindowSize size() const;
  // The display's own modes and the usual window sizes that fit on it, smallest first.
  std::vector<WindowSize> resolutions() const;
  // Whether buffer swaps wait for the display; false when the driver has no vsync.
  bool set_vsync(bool on);
  bool vsync() const;
  void swap();
  // The picture the desktop shows for the window (title bar, task switcher). A missing or broken
  // file is logged and the window keeps the desktop's default; false then.
  bool set_icon(const std::filesystem::path& png);
  SDL_Window* sdl() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  WindowMode mode_ = WindowMode::Windowed;
};

}  // namespace fl
