#pragma once
// Draws the UI widgets laid out by layout_ui, and plain rectangles and text for overlays.
// Text uses DejaVu Sans through SDL2_ttf; pictures come from assets/<name>.png. A missing font
// or picture is logged once and the rest still draws.
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/layout.h"

namespace fl {

class Button;

enum class TextAlign { Left, Center, Right };

enum class CrosshairStyle { Cross, Dot, CrossAndDot, Circle, None };

struct CrosshairLook {
  CrosshairStyle style = CrosshairStyle::Cross;
  Color color{1, 1, 1, 0.9f};
  float size = 1;  // times the usual
};

// A text as it was drawn, for a check of its contrast against what lies behind it.
struct DrawnText {
  std::string text;
  PixelRect box;  // of the words themselves
  Color color;
  bool inactive = false;  // on a button that cannot be pressed
  bool covered = false;   // a panel drawn later lies over it (a modal's backdrop)
};

// Buttons drawn in a state: under the pointer (brighter), held down (darker), focused (framed).
struct ButtonStates {
  const Button* hovered = nullptr;
  const Button* held = nullptr;
  const Button* focused = nullptr;
};

class UiRenderer {
 public:
  static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  explicit UiRenderer(std::filesystem::path assets_dir, std::filesystem::path font_file = kFontFile);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Starts 2D drawing over whatever is in the target.
  void begin(int width, int height);
  // Draws the widgets; `after` (when set) draws extras after each widget.
  void draw_widgets(const std::vector<UiElement>& elements, const ButtonStates& states,
                    const std::function<void(UiRenderer&, const UiElement&)>& after = {});
  void draw_rect(const PixelRect& r, const Color& c);
  // A picture of assets/ tinted by `c`; nothing when it is missing (logged once).
  void draw_picture(const std::string& name, const PixelRect& r, const Color& c);
  // `size` is in window pixels; wraps within the rectangle's width between words, centred
  // vertically, and drawn smaller when it would not fit the rectangle. A `plate` that is not
  // transparent is drawn behind the words first.
  void draw_text(const std::string& text, int size, const PixelRect& r, const Color& c, TextAlign align,
                 const Color& plate = {0, 0, 0, 0});
  // While `notes` is set every text drawn is noted there; with `hide` its words are left out (its
  // plate is not), so a second picture shows what lies behind each text.
  void note_texts(std::vector<DrawnText>* notes, bool hide) { notes_ = notes, hide_texts_ = hide; }
  void draw_crosshair(const CrosshairLook& look = {});
  // Multiplies what the target holds so far by `factor` (0..2): the player's brightness.
  void scale_brightness(float factor);
  void end();

 private:
  struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
    long last_used = 0;
    int ink_x0 = 0, ink_x1 = 0;  // the columns a text's letters take (a wrapped text fills its wrap width)
  };
  // Which part of the rectangle an image fills: 0 all, 1 from the left, 2 from the bottom,
  // 3 clockwise from the top.
  void quad(const PixelRect& r, const Color& c, const Texture* tex, int fill_mode, float fill, float angle = 0);
  const Texture* picture(const std::string& name);
  const Texture* text_texture(const std::string& text, int size, int wrap_width, TextAlign align);
  TTF_Font* font(int size);
  int fitted_size(const std::string& text, int size, int wrap, int height, TextAlign align);
  void draw_element(const UiElement& e, const ButtonStates& states);

  std::filesystem::path assets_dir_, font_file_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint u_screen_ = -1, u_color_ = -1, u_use_texture_ = -1, u_fill_mode_ = -1, u_fill_ = -1;
  int width_ = 0, height_ = 0;
  long frame_ = 0;
  bool font_missing_ = false;
  std::vector<DrawnText>* notes_ = nullptr;
  bool hide_texts_ = false;
  bool drawing_inactive_ = false;
  bool ttf_started_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::string, Texture> pictures_;
  std::set<std::string> missing_pictures_;
  std::map<std::string, Texture> texts_;
  struct Fit {
    int size = 0;
    long last_used = 0;
  };
  std::map<std::string, Fit> fits_;
};

}  // namespace fl
