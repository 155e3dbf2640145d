#include "app/sdl/settings_overlay.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/render/sdl/ui_renderer.h"

namespace fl {

namespace {

const char* const kLabels[] = {"Mouse sensitivity", "Invert look",    "Field of view",    "Master volume",
                               "Music volume",      "Effects volume", "Interface volume", "Fullscreen",
                               "Quality",           "Frame cap",      "Close"};
const char* const kQualities[] = {"Low", "Medium", "High"};

// The volume a row sets, or null for the other rows.
float PlayerSettings::*volume_of(int row) {
  switch (row) {
    case SettingsOverlay::Volume:
      return &PlayerSettings::master_volume;
    case SettingsOverlay::MusicVolume:
      return &PlayerSettings::music_volume;
    case SettingsOverlay::EffectsVolume:
      return &PlayerSettings::effects_volume;
    case SettingsOverlay::InterfaceVolume:
      return &PlayerSettings::interface_volume;
    default:
      return nullptr;
  }
}

// The next of the frame caps in `direction`, round the ends.
int step_frame_cap(int cap, int direction) {
  const auto& caps = PlayerSettings::kFrameCaps;
  const int n = static_cast<int>(std::size(caps));
  int at = static_cast<int>(std::ranges::find(caps, cap) - std::begin(caps)) % n;
  return caps[(at + direction + n) % n];
}

float round_to(float v, float step) { return std::round(v / step) * step; }

}  // namespace

void SettingsOverlay::set_open(bool open) {
  open_ = open;
  if (open) selected_ = 0;
}

std::vector<SettingsOverlay::RowLayout> SettingsOverlay::layout() const {
  float s = height_ / kReferenceHeight;
  float cx = width_ / 2.0f, top = height_ / 2.0f + 230 * s;
  std::vector<RowLayout> rows;
  for (int i = 0; i < RowCount; ++i) {
    float y1 = top - i * 48 * s, y0 = y1 - 40 * s;
    RowLayout r;
    r.row = {cx - 300 * s, y0, cx + 300 * s, y1};
    r.less = {cx + 40 * s, y0, cx + 90 * s, y1};
    r.more = {cx + 250 * s, y0, cx + 300 * s, y1};
    rows.push_back(r);
  }
  return rows;
}

std::string SettingsOverlay::value_text(int row, const PlayerSettings& s) {
  if (auto volume = volume_of(row)) return fmt::format("{:.0f}%", s.*volume * 100);
  switch (row) {
    case Sensitivity:
      return fmt::format("{:.1f}", s.mouse_sensitivity);
    case Invert:
      return s.invert_look ? "On" : "Off";
    case FieldOfView:
      return fmt::format("{:.0f}°", s.field_of_view);
    case Fullscreen:
      return s.fullscreen ? "On" : "Off";
    case Quality:
      return s.quality >= 0 && s.quality <= 2 ? kQualities[s.quality] : "";
    case FrameCap:
      return s.frame_cap == 0 ? "Off" : fmt::format("{}", s.frame_cap);
    default:
      return "";
  }
}

bool SettingsOverlay::step(int row, int direction, PlayerSettings& s) {
  PlayerSettings before = s;
  if (auto volume = volume_of(row)) s.*volume = round_to(s.*volume + 0.1f * direction, 0.1f);
  switch (row) {
    case Sensitivity:
      s.mouse_sensitivity = round_to(s.mouse_sensitivity + 0.1f * direction, 0.1f);
      break;
    case Invert:
      s.invert_look = !s.invert_look;
      break;
    case FieldOfView:
      s.field_of_view = round_to(s.field_of_view + 5.0f * direction, 5);
      break;
    case Fullscreen:
      s.fullscreen = !s.fullscreen;
      break;
    case Quality:
      s.quality = std::clamp(s.quality + direction, 0, 2);
      break;
    case FrameCap:
      s.frame_cap = step_frame_cap(s.frame_cap, direction);
      break;
    case Close:
      set_open(false);
      return false;
    default:
      if (!volume_of(row)) return false;
  }
  s.clamp();
  return s.mouse_sensitivity != before.mouse_sensitivity || s.invert_look != before.invert_look ||
         s.field_of_view != before.field_of_view || s.master_volume != before.master_volume ||
         s.music_volume != before.music_volume || s.effects_volume != before.effects_volume ||
         s.interface_volume != before.interface_volume || s.fullscreen != before.fullscreen ||
         s.quality != before.quality || s.frame_cap != before.frame_cap;
}

bool SettingsOverlay::handle(const SDL_Event& e, PlayerSettings& settings, float px, float py) {
  if (!open_) return false;
  if (e.type == SDL_KEYDOWN) {
    switch (e.key.keysym.scancode) {
      case SDL_SCANCODE_ESCAPE:
      case SDL_SCANCODE_F10:
        set_open(false);
        return false;
      case SDL_SCANCODE_UP:
        selected_ = (selected_ + RowCount - 1) % RowCount;
        return false;
      case SDL_SCANCODE_DOWN:
        selected_ = (selected_ + 1) % RowCount;
        return false;
      case SDL_SCANCODE_LEFT:
        return step(selected_, -1, settings);
      case SDL_SCANCODE_RIGHT:
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_SPACE:
        return step(selected_, +1, settings);
      default:
        return false;
    }
  }
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
    auto rows = layout();
    for (int i = 0; i < RowCount; ++i) {
      if (!rows[i].row.contains(px, py)) continue;
      selected_ = i;
      if (i == Close) return step(i, 1, settings);
      if (rows[i].less.contains(px, py)) return step(i, -1, settings);
      if (rows[i].more.contains(px, py)) return step(i, +1, settings);
    }
  }
  return false;
}

void SettingsOverlay::draw(UiRenderer& ui, const PlayerSettings& settings, int width, int height) {
  width_ = width;
  height_ = height;
  float s = height / kReferenceHeight;
  int text = static_cast<int>(std::lround(24 * s));
  ui.draw_rect({0, 0, static_cast<float>(width), static_cast<float>(height)}, {0, 0, 0, 0.6f});
  auto rows = layout();
  PixelRect panel{rows[0].row.x0 - 30 * s, rows.back().row.y0 - 30 * s, rows[0].row.x1 + 30 * s,
                  rows[0].row.y1 + 90 * s};
  ui.draw_rect(panel, {0.13f, 0.15f, 0.18f, 0.95f});
  ui.draw_text("Settings", static_cast<int>(std::lround(34 * s)),
               {panel.x0, rows[0].row.y1 + 10 * s, panel.x1, panel.y1}, {1, 1, 1, 1}, TextAlign::Center);
  for (int i = 0; i < RowCount; ++i) {
    const RowLayout& r = rows[i];
    Color row_color = i == selected_ ? Color{0.30f, 0.36f, 0.45f, 1} : Color{0.20f, 0.23f, 0.28f, 1};
    ui.draw_rect(r.row, row_color);
    if (i == Close) {
      ui.draw_text(kLabels[i], text, r.row, {1, 1, 1, 1}, TextAlign::Center);
      continue;
    }
    ui.draw_text(kLabels[i], text, {r.row.x0 + 16 * s, r.row.y0, r.less.x0, r.row.y1}, {1, 1, 1, 1}, TextAlign::Left);
    ui.draw_rect(r.less, {0.4f, 0.45f, 0.52f, 1});
    ui.draw_rect(r.more, {0.4f, 0.45f, 0.52f, 1});
    ui.draw_text("<", text, r.less, {1, 1, 1, 1}, TextAlign::Center);
    ui.draw_text(">", text, r.more, {1, 1, 1, 1}, TextAlign::Center);
    ui.draw_text(value_text(i, settings), text, {r.less.x1, r.row.y0, r.more.x0, r.row.y1}, {1, 0.9f, 0.5f, 1},
                 TextAlign::Center);
  }
}

}  // namespace fl
