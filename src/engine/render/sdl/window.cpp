/*
 * Opens an SDL window with an OpenGL core context and holds both until the Window is destroyed.
 * The constructor takes the video subsystem, the window and the context in that order, and the
 * destructor gives them back in reverse. set_mode records the new mode only once SDL has accepted
 * the switch. Sizes come in two units: width and height report drawable pixels, while size and
 * set_mode work in screen points.
 */
#include "engine/render/sdl/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/sdl/png_file.h"

namespace fl {

Window::Window(const std::string& title, int width, int height, bool hidden) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw WindowError(std::string("cannot open a display: ") + SDL_GetError());
  // Without a display SDL falls back to drivers that draw nowhere: fine for pictures, not for play.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!hidden && (driver == "offscreen" || driver == "dummy")) {
    // The destructor does not run when a constructor throws, so each failure path releases by hand
    // what was already taken.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("no display to show the game window on (is DISPLAY set?)");
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    // The message is copied first, because the cleanup calls may replace SDL's error text.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("cannot create the game window: " + why);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("cannot create an OpenGL 3.3 core context: " + why);
  }
  // Needs the context that was just made current. The result is ignored, so a driver without vsync
  // still gets a window.
  set_vsync(true);
}

Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On a high-DPI display this can exceed size(): at a scale of 2, 1280 points are 2560 pixels.
int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::set_mode(WindowMode mode, WindowSize size) {
  if (mode == WindowMode::Fullscreen) {
    // Starting from the desktop's mode keeps its refresh rate and pixel format in the request; a
    // size of width 0 keeps its resolution too.
    SDL_DisplayMode want{}, nearest{};
    SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &want);
    if (size.width > 0) want.w = size.width, want.h = size.height;
    if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(window_), &want, &nearest) &&
        SDL_SetWindowDisplayMode(window_, &nearest) != 0)
      log().info("display mode {}x{}: {}", nearest.w, nearest.h, SDL_GetError());
  }
  Uint32 flag = mode == WindowMode::Fullscreen   ? SDL_WINDOW_FULLSCREEN
                : mode == WindowMode::Borderless ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                 : 0;
  // The early return leaves mode_ naming the mode still in force.
  if (SDL_SetWindowFullscreen(window_, flag) != 0) {
    log().info("window mode: {}", SDL_GetError());
    return;
  }
  // Resizing comes after leaving fullscreen, so it applies to the ordinary window.
  if (mode == WindowMode::Windowed && size.width > 0) SDL_SetWindowSize(window_, size.width, size.height);
  mode_ = mode;
}

WindowSize Window::size() const {
  WindowSize s;
  SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

std::vector<WindowSize> Window::resolutions() const {
  int display = SDL_GetWindowDisplayIndex(window_);
  std::vector<WindowSize> sizes;
  // A failed count is negative, so the loop is skipped.
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(display, i, &m) == 0) sizes.push_back({m.w, m.h});
  }
  SDL_Rect usable{};
  // With usable bounds of 1920x1040, the list adds 1600x900 but not 1920x1080, which can still
  // come from the display's modes.
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0)
    for (WindowSize s : {WindowSize{1024, 576}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440},
                         {3840, 2160}})
      if (s.width <= usable.w && s.height <= usable.h) sizes.push_back(s);
  // Equal area and width mean equal height, so duplicates, such as modes differing only in refresh
  // rate, end up adjacent as unique needs.
  auto area = [](WindowSize s) { return std::pair{s.width * s.height, s.width}; };
  std::ranges::sort(sizes, [&](WindowSize a, WindowSize b) { return area(a) < area(b); });
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

bool Window::set_vsync(bool on) {
  // Adaptive vsync first, plain vsync where it is missing; the game loop holds its own cap either way.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return true;
  // Turning vsync off returns false even when it succeeds.
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
}

// Adaptive vsync reports -1, which counts as on.
bool Window::vsync() const { return SDL_GL_GetSwapInterval() != 0; }

void Window::swap() { SDL_GL_SwapWindow(window_); }

bool Window::set_icon(const std::filesystem::path& png) {
  RgbaImage image;
  std::string error;
  if (!read_png(png, image, error)) {
    log().error("window icon: " + error);
    return false;
  }
  // The surface borrows the pixels of image, so image must outlive it. Rows are width * 4 bytes
  // apart.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                            image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log().error(std::string("window icon: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace fl
