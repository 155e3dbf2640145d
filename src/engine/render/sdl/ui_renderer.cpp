/*
 * Draws the interface in pixels, with y running up from the bottom, as textured or plain quads
 * sent one at a time through a single small vertex buffer. begin() sets the program, blending and
 * vertex array that quad() relies on, so drawing belongs between it and end(). Widgets are broken
 * down into rectangles, pictures and texts that all end in quad(). Pictures stay loaded for the
 * renderer's life, while text textures and fitted sizes are cached by key and dropped by end()
 * once unused for long enough.
 */
#include "engine/render/sdl/ui_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sdl/gl_program.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/shaders.h"
#include "engine/ui/text_fit.h"
#include "engine/ui/widgets.h"

namespace fl {

namespace {

constexpr long kTextKeepFrames = 120;  // unused text textures older than this are dropped

GLuint upload_rgba(int w, int h, const void* pixels) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

// Shade and opacity scale apart. Nothing is clamped here, so a white widget shaded by 1.12 goes on
// with 1.12 in each colour.
Color times(const Color& c, float k, float alpha_k = 1) { return {c.r * k, c.g * k, c.b * k, c.a * alpha_k}; }

// The numbers go to the shader as u_fill_mode. An unknown name gives 0, for which draw_element()
// passes a full fill of 1.
int fill_mode_of(const std::string& fill) {
  if (fill == "horizontal") return 1;
  if (fill == "vertical") return 2;
  if (fill == "radial") return 3;
  return 0;
}

TextAlign align_of(const std::string& align) {
  if (align == "left") return TextAlign::Left;
  if (align == "right") return TextAlign::Right;
  return TextAlign::Center;
}

}  // namespace

UiRenderer::UiRenderer(std::filesystem::path assets_dir, std::filesystem::path font_file)
    : assets_dir_(std::move(assets_dir)), font_file_(std::move(font_file)) {
  // Counted by SDL_ttf: each renderer holds its own start and its own quit.
  if (TTF_Init() != 0) {
    log().info("text cannot be drawn: {}", TTF_GetError());
    // From here font() returns null at once, so texts are skipped while rectangles and pictures
    // still draw.
    font_missing_ = true;
  } else {
    ttf_started_ = true;
  }
  program_ = gl::compile_program({shaders::ui_vert}, {shaders::ui_frag});
  u_screen_ = glGetUniformLocation(program_, "u_screen");
  u_color_ = glGetUniformLocation(program_, "u_color");
  u_use_texture_ = glGetUniformLocation(program_, "u_use_texture");
  u_fill_mode_ = glGetUniformLocation(program_, "u_fill_mode");
  u_fill_ = glGetUniformLocation(program_, "u_fill");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Room for one quad: six corners of six floats, 144 bytes, refilled by each quad() call.
  glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 6 * 6, nullptr, GL_DYNAMIC_DRAW);
  // Three pairs a corner, at byte offsets 0, 8 and 16: the position, the texture coordinates, and
  // the place within the quad counted from its lower left.
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(static_cast<size_t>(i) * 2 * sizeof(float)));
  }
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  for (auto& [k, t] : pictures_) glDeleteTextures(1, &t.id);
  for (auto& [k, t] : texts_) glDeleteTextures(1, &t.id);
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit().
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  if (ttf_started_) TTF_Quit();
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void UiRenderer::begin(int width, int height) {
  width_ = width;
  height_ = height;
  // The clock of the text caches: their entries are stamped with this number when used, and end()
  // measures age by it.
  ++frame_;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(u_screen_, static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
}

void UiRenderer::end() {
  glBindVertexArray(0);
  for (auto it = texts_.begin(); it != texts_.end();) {
    // A text last used in frame 10 is kept through frame 130 and dropped at the end of frame 131.
    // Texture pointers from text_texture() must not be held past this point.
    if (frame_ - it->second.last_used > kTextKeepFrames) {
      glDeleteTextures(1, &it->second.id);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(fits_, [&](const auto& entry) { return frame_ - entry.second.last_used > kTextKeepFrames; });
}

void UiRenderer::quad(const PixelRect& r, const Color& c, const Texture* tex, int fill_mode, float fill, float angle) {
  if (r.width() <= 0 || r.height() <= 0 || c.a <= 0) return;
  // While notes are kept, a plain, unrotated rectangle of at least half opacity marks each text
  // noted so far whose whole box lies inside it. Textured quads do not count, so pictures and
  // other texts cover nothing here.
  if (notes_ && !tex && angle == 0 && c.a >= 0.5f)
    for (auto& note : *notes_)
      if (note.box.x0 >= r.x0 && note.box.x1 <= r.x1 && note.box.y0 >= r.y0 && note.box.y1 <= r.y1) note.covered = true;
  // Texture rows run from the top, so v = 0 is the upper edge.
  float v[36] = {r.x0, r.y0, 0, 1, 0, 0, r.x1, r.y0, 1, 1, 1, 0, r.x1, r.y1, 1, 0, 1, 1,
                 r.x0, r.y0, 0, 1, 0, 0, r.x1, r.y1, 1, 0, 1, 1, r.x0, r.y1, 0, 0, 0, 1};
  if (angle != 0) {
    // Clockwise on the screen, whose y runs up.
    float a = angle * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
    float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    for (int i = 0; i < 36; i += 6) {
      float x = v[i] - cx, y = v[i + 1] - cy;
      // At 90 degrees a corner 10 to the right of the centre has x = 10, y = 0 and lands 10 below
      // it. The texture coordinates are left alone, so the picture turns with the quad.
      v[i] = cx + x * cs + y * sn;
      v[i + 1] = cy - x * sn + y * cs;
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
  glUniform4f(u_color_, c.r, c.g, c.b, c.a);
  glUniform1i(u_use_texture_, tex ? 1 : 0);
  if (tex) glBindTexture(GL_TEXTURE_2D, tex->id);
  glUniform1i(u_fill_mode_, fill_mode);
  glUniform1f(u_fill_, fill);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiRenderer::draw_rect(const PixelRect& r, const Color& c) { quad(r, c, nullptr, 0, 1); }

// A picture that does not load draws nothing here, whereas draw_element() then fills the widget's
// rectangle with its plain colour.
void UiRenderer::draw_picture(const std::string& name, const PixelRect& r, const Color& c) {
  if (const Texture* tex = picture(name)) quad(r, c, tex, 0, 1);
}

const UiRenderer::Texture* UiRenderer::picture(const std::string& name) {
  if (auto it = pictures_.find(name); it != pictures_.end()) return &it->second;
  // A failed name is remembered, so the file is tried and logged once rather than every frame.
  if (missing_pictures_.count(name)) return nullptr;
  RgbaImage img;
  std::string error;
  if (!read_png(assets_dir_ / (name + ".png"), img, error)) {
    log().info("missing picture: {} ({})", name, error);
    missing_pictures_.insert(name);
    return nullptr;
  }
  Texture t{upload_rgba(img.width, img.height, img.pixels.data()), img.width, img.height, 0};
  return &(pictures_[name] = t);
}

// Fonts are opened once for each pixel size. The first failure sets font_missing_, which ends text
// at every size, even those already open.
TTF_Font* UiRenderer::font(int size) {
  if (font_missing_) return nullptr;
  if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(font_file_.c_str(), size);
  if (!f) {
    log().info("missing font: {} ({}); texts are not drawn", font_file_.string(), TTF_GetError());
    font_missing_ = true;
    return nullptr;
  }
  return fonts_[size] = f;
}

const UiRenderer::Texture* UiRenderer::text_texture(const std::string& text, int size, int wrap_width,
                                                    TextAlign align) {
  // The text comes last, after fields that are plain numbers, so slashes inside it cannot make two
  // keys alike. Colour is left out because the text is rendered white and tinted by quad(),
  // letting one texture serve all colours.
  std::string key = std::to_string(size) + "/" + std::to_string(wrap_width) + "/" +
                    std::to_string(static_cast<int>(align)) + "/" + text;
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.last_used = frame_;
    return &it->second;
  }
  TTF_Font* f = font(size);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* s =
      TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap_width));
  if (!s) return nullptr;
  // On a little-endian machine this format lays the bytes out as red, green, blue, alpha, the
  // order upload_rgba() hands to GL.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  // Rows may be padded; copy them tight for the upload.
  std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w * 4],
                static_cast<std::uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  // The ink range starts reversed, from the full width to 0, and each visible pixel widens it. In
  // a texture 100 wide with ink in columns 20 to 79 it ends as 20 and 80; a blank text keeps it
  // reversed.
  Texture t{upload_rgba(rgba->w, rgba->h, pixels.data()), rgba->w, rgba->h, frame_, rgba->w, 0};
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      if (pixels[(static_cast<size_t>(y) * rgba->w + x) * 4 + 3] > 0) t.ink_x0 = std::min(t.ink_x0, x), t.ink_x1 = std::max(t.ink_x1, x + 1);
  SDL_FreeSurface(rgba);
  return &(texts_[key] = t);
}

// Finds the size at which the text fits its box and remembers the answer, since measuring means
// rendering. The two measuring functions are handed to fit_text_size(), and both give 0 when there
// is no font.
int UiRenderer::fitted_size(const std::string& text, int size, int wrap, int height, TextAlign align) {
  std::string key = std::to_string(size) + "/" + std::to_string(wrap) + "x" + std::to_string(height) + "/" + text;
  if (auto it = fits_.find(key); it != fits_.end()) {
    it->second.last_used = frame_;
    return it->second.size;
  }
  const std::vector<std::string> words = words_of(text);
  auto widest_word = [&](int s) {
    int widest = 0;
    if (TTF_Font* f = font(s))
      for (auto& word : words) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, word.c_str(), &w, &h) == 0) widest = std::max(widest, w);
      }
    return widest;
  };
  auto wrapped_height = [&](int s) {
    // Each size asked for is rendered into the text cache. draw_text() can then reuse the texture
    // of the chosen size, and the others age out in end().
    const Texture* t = text_texture(text, s, wrap, align);
    return t ? t->height : 0;
  };
  int fitted = fit_text_size(size, wrap, height, widest_word, wrapped_height);
  fits_[key] = Fit{fitted, frame_};
  return fitted;
}

void UiRenderer::draw_text(const std::string& text, int size, const PixelRect& r, const Color& c, TextAlign align,
                           const Color& plate) {
  if (text.empty() || c.a <= 0) return;
  size = std::clamp(size, 4, 400);
  // SDL_ttf takes a wrap width of 0 as wrapping at newlines alone, so a very narrow box still asks
  // for 1.
  int wrap = std::max(1, static_cast<int>(std::lround(r.width())));
  size = fitted_size(text, size, wrap, static_cast<int>(std::lround(r.height())), align);
  const Texture* t = text_texture(text, size, wrap, align);
  if (!t) return;
  // The texture can be narrower than the box, so it is placed by its own width. Centred positions
  // are rounded to whole pixels, as linear filtering would blur the letters between them: a text
  // 121 wide in a box from 100 to 300 starts at 140, not 139.5.
  float x0 = align == TextAlign::Left    ? r.x0
             : align == TextAlign::Right ? r.x1 - t->width
                                         : std::round((r.x0 + r.x1 - t->width) / 2);
  float y0 = std::round((r.y0 + r.y1 - t->height) / 2);
  // The box hugs the ink across but takes the full texture height. For a blank text the max()
  // turns the reversed ink range into a box of no width.
  PixelRect box{x0 + t->ink_x0, y0, x0 + std::max(t->ink_x0, t->ink_x1), y0 + t->height};
  if (plate.a > 0) {
    float pad_x = std::round(size * 0.35f), pad_y = std::round(size * 0.1f);
    quad({box.x0 - pad_x, box.y0 - pad_y, box.x1 + pad_x, box.y1 + pad_y}, plate, nullptr, 0, 1);
  }
  // Noted after the plate is drawn, or the plate would mark its own text as covered. The note is
  // made even when hide_texts_ keeps the letters off the screen.
  if (notes_) notes_->push_back({text, box, c, drawing_inactive_, false});
  if (!hide_texts_) quad({x0, y0, x0 + t->width, y0 + t->height}, c, t, 0, 1);
}

void UiRenderer::draw_crosshair(const CrosshairLook& look) {
  if (look.style == CrosshairStyle::None) return;
  float cx = std::round(width_ / 2.0f), cy = std::round(height_ / 2.0f);
  // At twice kReferenceHeight s is 2; with a size of 1 each arm then runs from 6 to 20 pixels out
  // and is 4 thick.
  float s = std::max(1.0f, std::round(height_ / kReferenceHeight));
  float z = s * look.size;  // lengths grow with the size, the line stays as thick
  Color shade{0, 0, 0, 0.5f};
  // Each shape is drawn twice: first in translucent black, grown by s on every side, then in its
  // own colour on top, which leaves a dark outline.
  for (auto [pad, c] : {std::pair{s, shade}, std::pair{0.0f, look.color}}) {
    auto square = [&](float x, float y, float half) {
      draw_rect({x - half - pad, y - half - pad, x + half + pad, y + half + pad}, c);
    };
    if (look.style == CrosshairStyle::Cross || look.style == CrosshairStyle::CrossAndDot) {
      draw_rect({cx - 10 * z - pad, cy - s - pad, cx - 3 * z + pad, cy + s + pad}, c);
      draw_rect({cx + 3 * z - pad, cy - s - pad, cx + 10 * z + pad, cy + s + pad}, c);
      draw_rect({cx - s - pad, cy - 10 * z - pad, cx + s + pad, cy - 3 * z + pad}, c);
      draw_rect({cx - s - pad, cy + 3 * z - pad, cx + s + pad, cy + 10 * z + pad}, c);
    }
    // The dot is measured in s and not z, so the chosen size does not change it.
    if (look.style == CrosshairStyle::Dot || look.style == CrosshairStyle::CrossAndDot) square(cx, cy, s * 1.5f);
    if (look.style == CrosshairStyle::Circle)
      for (int i = 0; i < 24; ++i) {
        // The ring is 24 small squares, one every 15 degrees, at a radius of 8 z.
        float a = i * 3.14159265f / 12;
        square(cx + std::cos(a) * 8 * z, cy + std::sin(a) * 8 * z, s * 0.9f);
      }
  }
}

void UiRenderer::scale_brightness(float factor) {
  if (factor == 1) return;
  float f = std::clamp(factor, 0.0f, 2.0f);
  // Brighter adds the picture's own colour times (f - 1); darker keeps f of it. Alpha stays.
  if (f > 1)
    glBlendFuncSeparate(GL_DST_COLOR, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
  // At 1.5 the quad is 0.5 grey and the blend gives 0.5 times the picture plus the picture. At 0.6
  // it is 0.6 grey and the picture is multiplied by it. The limit of 2 keeps the added part within
  // 1.
  float c = f > 1 ? f - 1 : f;
  draw_rect({0, 0, static_cast<float>(width_), static_cast<float>(height_)}, {c, c, c, 1});
  // Back to the blending begin() set, which later quads expect.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void UiRenderer::draw_widgets(const std::vector<UiElement>& elements, const ButtonStates& states,
                              const std::function<void(UiRenderer&, const UiElement&)>& after) {
  for (auto& e : elements) {
    draw_element(e, states);
    // What the callback draws lies over this element but under the ones after it.
    if (after) after(*this, e);
  }
  // The focus frame waits for a second pass so that no later element hides it. The null check
  // matters: elements without a Button would otherwise match when nothing has the focus.
  for (auto& e : elements)
    if (states.focused && e.object->get_component<Button>() == states.focused) {
      float t = std::max(2.0f, std::round(3 * height_ / kReferenceHeight));
      const PixelRect& r = e.rect;
      Color frame{1, 1, 1, 0.9f};
      // Four strips just outside the rectangle. The upper and lower ones take the corners and the
      // side ones stop short of them, so the translucent strips never overlap and show brighter
      // spots.
      draw_rect({r.x0 - t, r.y0 - t, r.x1 + t, r.y0}, frame);
      draw_rect({r.x0 - t, r.y1, r.x1 + t, r.y1 + t}, frame);
      draw_rect({r.x0 - t, r.y0, r.x0, r.y1}, frame);
      draw_rect({r.x1, r.y0, r.x1 + t, r.y1}, frame);
    }
}

void UiRenderer::draw_element(const UiElement& e, const ButtonStates& states) {
  SceneObject& o = *e.object;
  float shade = 1, alpha = 1;
  // Dimming wins over the button's state, and held wins over hovered.
  if (e.dimmed) {
    shade = 0.55f, alpha = 0.7f;
  } else if (auto* b = o.get_component<Button>()) {
    if (b == states.held)
      shade = 0.75f;
    else if (b == states.hovered)
      shade = 1.12f;
  }
  if (auto* img = o.get_component<Image>(); img && img->enabled()) {
    const Texture* tex = img->picture.empty() ? nullptr : picture(img->picture);
    int mode = fill_mode_of(img->fill);
    quad(e.rect, times(img->color, shade, alpha), tex, mode, mode ? img->fill_amount() : 1, img->angle);
  }
  if (auto* slider = o.get_component<Slider>(); slider && slider->enabled()) {
    float span = slider->max_value - slider->min_value;
    // A value of 4 between 0 and 10 gives 0.4. Equal ends would divide by zero, so they count as
    // empty.
    float f = span != 0 ? std::clamp((slider->value() - slider->min_value) / span, 0.0f, 1.0f) : 0;
    float mid = (e.rect.y0 + e.rect.y1) / 2, half = std::max(2.0f, e.rect.height() / 4);
    PixelRect track{e.rect.x0, mid - half, e.rect.x1, mid + half};
    draw_rect(track, times({0, 0, 0, 0.45f}, shade, alpha));
    draw_rect({track.x0, track.y0, track.x0 + f * track.width(), track.y1}, times({0.9f, 0.9f, 0.9f, 1}, shade, alpha));
    // In a rectangle 24 high the track is 12 thick and the knob 12 wide and 24 tall. The knob is
    // centred on the end of the fill, so at either extreme half of it hangs past the track.
    float knob = e.rect.height() / 2;
    float kx = track.x0 + f * track.width();
    draw_rect({kx - knob / 2, mid - knob, kx + knob / 2, mid + knob}, times({1, 1, 1, 1}, shade, alpha));
  }
  if (auto* text = o.get_component<Text>(); text && text->enabled()) {
    int size = static_cast<int>(std::lround(text->font_size * e.scale));
    // draw_text() copies this flag into its note. It is cleared afterwards so that texts drawn
    // directly are not noted as inactive.
    drawing_inactive_ = e.dimmed;
    // The backing fades with the widget but takes no shade, so hovering or holding leaves its
    // colour as it is.
    draw_text(text->text, size, e.rect, times(text->color, shade, alpha), align_of(text->align),
              times(text->backing, 1, alpha));
    drawing_inactive_ = false;
  }
}

}  // namespace fl
