/*
 * Draws the settings screen and turns keyboard, mouse and controller events into changes of a
 * PlayerSettings passed in by the caller. The lookups at the top give a row its label and the
 * field it edits; value_text() and step() share them, so the value shown and the value changed
 * stay paired. rows() lists the current page and layout() returns rectangles in the same order, so
 * one index, such as selected_, fits both. draw() stores the window size that later clicks are
 * measured against. handle() hands events to bind() while an action waits for its key, otherwise
 * to navigation or step().
 */
#include "app/sdl/settings_overlay.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/render/sdl/ui_renderer.h"

namespace fl {

namespace {

using Row = SettingsOverlay::Row;
using Page = SettingsOverlay::Page;

// Indexed by the Page value, so the order must follow the enum; show_page() matches against the
// lower-case form of these same words.
const char* const kPageNames[] = {"Controls", "Keys", "Video", "Audio", "Gameplay", "Accessibility"};
// Indexed by the quality number, 0 to 2, which also indexes quality_fps; step_quality() takes its
// upper limit from the length of this array.
const char* const kQualities[] = {"Low", "Medium", "High"};
const char* const kDifficulties[] = {"Easy", "Normal", "Hard"};

// At 720 pixels high; the screen scales with the window.
constexpr float kPanelWidth = 780, kRowHeight = 32, kRowPitch = 36, kTabHeight = 36, kTop = 700;
constexpr float kHintHeight = 30;
const Color kText{1, 1, 1, 1}, kValue{1, 0.9f, 0.5f, 1}, kConflict{1, 0.42f, 0.36f, 1}, kHint{0.75f, 0.8f, 0.88f, 1};
const Color kOnAccent{0.08f, 0.09f, 0.11f, 1};  // words on the orange accent
// The menus' own colours: the settings screen is one family with them.
const Color kPanel{0.11f, 0.14f, 0.2f, 0.96f}, kRow{0.17f, 0.21f, 0.29f, 1}, kRowChosen{0.27f, 0.33f, 0.43f, 1},
    kArrow{0.36f, 0.43f, 0.55f, 1}, kTab{0.22f, 0.27f, 0.36f, 1}, kAccent{0.96f, 0.56f, 0.12f, 1},
    kKeyBox{0.11f, 0.14f, 0.2f, 1};

// Gives the rows peculiar to a page; rows() adds the page row before them and Close after them. A
// new row here also needs an entry in kLabels and a case in one of the lookups below, or its own
// branches in value_text() and step().
std::vector<Row> page_rows(Page page) {
  switch (page) {
    case Page::Controls:
      return {Row::Sensitivity, Row::Invert, Row::Smoothing, Row::ControllerSensitivity, Row::DeadZone};
    case Page::Keys:
      return {};  // one row an action, then Row::ResetKeys
    case Page::Video:
      return {Row::Resolution,  Row::WindowMode, Row::Vsync,  Row::FrameCap,
              Row::FieldOfView, Row::Brightness, Row::Quality};
    case Page::Audio:
      return {Row::Volume, Row::MusicVolume, Row::EffectsVolume, Row::InterfaceVolume, Row::Music, Row::Hrtf};
    case Page::Gameplay:
      return {Row::Difficulty, Row::CrosshairStyle, Row::CrosshairColor, Row::CrosshairSize, Row::ShowFps};
    case Page::Accessibility:
      return {Row::UiScale, Row::AimMode, Row::RunMode, Row::Markers, Row::Captions};
    case Page::Count:
      break;
  }
  return {};
}

constexpr std::pair<Row, const char*> kLabels[] = {
    {Row::Sensitivity, "Mouse sensitivity"},
    {Row::Invert, "Invert look"},
    {Row::Smoothing, "Mouse smoothing"},
    {Row::ControllerSensitivity, "Controller sensitivity"},
    {Row::DeadZone, "Controller dead zone"},
    {Row::ResetKeys, "Reset keys to defaults"},
    {Row::Resolution, "Resolution"},
    {Row::WindowMode, "Display mode"},
    {Row::Vsync, "Vsync"},
    {Row::FrameCap, "Frame cap"},
    {Row::FieldOfView, "Field of view"},
    {Row::Brightness, "Brightness"},
    {Row::Quality, "Quality"},
    {Row::Volume, "Master volume"},
    {Row::MusicVolume, "Music volume"},
    {Row::EffectsVolume, "Effects volume"},
    {Row::InterfaceVolume, "Interface volume"},
    {Row::Music, "Music"},
    {Row::Hrtf, "HRTF (headphones)"},
    {Row::Difficulty, "Difficulty"},
    {Row::CrosshairStyle, "Crosshair"},
    {Row::CrosshairColor, "Crosshair colour"},
    {Row::CrosshairSize, "Crosshair size"},
    {Row::ShowFps, "FPS counter"},
    {Row::UiScale, "HUD scale"},
    {Row::AimMode, "Aim"},
    {Row::RunMode, "Run"},
    {Row::Markers, "Markers"},
    {Row::Captions, "Sound captions"},
    {Row::Close, "Close"},
};

// Pages and Action have no entry and would give "": draw() writes the tabs itself, and draw_row()
// takes an action's name from control_actions().
const char* label_of(Row row) {
  for (auto [r, label] : kLabels)
    if (r == row) return label;
  return "";
}

// The value a slider row sets, its step and its shown scale (100: a percentage); null for others.
struct Slider {
  float PlayerSettings::*value = nullptr;
  // The step is in the field's own unit and the scale applies to display alone: a dead zone stored
  // as 0.15 moves by 0.05 and reads 15%.
  float step = 0, shown = 1;
  const char* format = "{:.1f}";
};

Slider slider_of(Row row) {
  switch (row) {
    case Row::Sensitivity:
      return {&PlayerSettings::mouse_sensitivity, 0.1f};
    case Row::ControllerSensitivity:
      return {&PlayerSettings::controller_sensitivity, 0.1f};
    case Row::DeadZone:
      return {&PlayerSettings::controller_dead_zone, 0.05f, 100, "{:.0f}%"};
    case Row::FieldOfView:
      return {&PlayerSettings::field_of_view, 5, 1, "{:.0f}°"};
    case Row::Brightness:
      return {&PlayerSettings::brightness, 0.05f, 100, "{:.0f}%"};
    case Row::Volume:
      return {&PlayerSettings::master_volume, 0.1f, 100, "{:.0f}%"};
    case Row::MusicVolume:
      return {&PlayerSettings::music_volume, 0.1f, 100, "{:.0f}%"};
    case Row::EffectsVolume:
      return {&PlayerSettings::effects_volume, 0.1f, 100, "{:.0f}%"};
    case Row::InterfaceVolume:
      return {&PlayerSettings::interface_volume, 0.1f, 100, "{:.0f}%"};
    case Row::CrosshairSize:
      return {&PlayerSettings::crosshair_size, 0.25f, 100, "{:.0f}%"};
    case Row::UiScale:
      return {&PlayerSettings::ui_scale, 0.05f, 100, "{:.0f}%"};
    default:
      return {};
  }
}

// Null sends step() and value_text() on to the next kind of row. Sliders are tried first, then
// flags, then choices, so a row listed in two of these lookups would act as the earlier kind.
bool PlayerSettings::*flag_of(Row row) {
  switch (row) {
    case Row::Invert:
      return &PlayerSettings::invert_look;
    case Row::Smoothing:
      return &PlayerSettings::mouse_smoothing;
    case Row::Vsync:
      return &PlayerSettings::vsync;
    case Row::Music:
      return &PlayerSettings::music_on;
    case Row::ShowFps:
      return &PlayerSettings::show_fps;
    case Row::Captions:
      return &PlayerSettings::captions;
    default:
      return nullptr;
  }
}

// A choice among `count` names: the field and the names, round the ends.
struct Choice {
  int PlayerSettings::*value = nullptr;
  const char* const* names = nullptr;
  int count = 0;
  bool wraps = true;
};

// The count must not exceed the length of the names, because value_text() reads any index below
// it. The two crosshair lists are measured with std::size, so they can grow without a change here.
Choice choice_of(Row row) {
  switch (row) {
    case Row::WindowMode:
      return {&PlayerSettings::window_mode, PlayerSettings::kWindowModes, 3};
    case Row::Hrtf:
      return {&PlayerSettings::hrtf, PlayerSettings::kHrtfModes, 3, false};
    case Row::Difficulty:
      return {&PlayerSettings::difficulty, kDifficulties, 3, false};
    case Row::CrosshairStyle:
      return {&PlayerSettings::crosshair_style, PlayerSettings::kCrosshairStyles,
              static_cast<int>(std::size(PlayerSettings::kCrosshairStyles))};
    case Row::CrosshairColor:
      return {&PlayerSettings::crosshair_color, PlayerSettings::kCrosshairColors,
              static_cast<int>(std::size(PlayerSettings::kCrosshairColors))};
    case Row::AimMode:
      return {&PlayerSettings::aim_mode, PlayerSettings::kKeyModes, 2};
    case Row::RunMode:
      return {&PlayerSettings::run_mode, PlayerSettings::kKeyModes, 2};
    case Row::Markers:
      return {&PlayerSettings::marker_set, PlayerSettings::kMarkerSets, 2};
    default:
      return {};
  }
}

// The next of the frame caps in `direction`, round the ends.
int step_frame_cap(int cap, int direction) {
  const auto& caps = PlayerSettings::kFrameCaps;
  const int n = static_cast<int>(std::size(caps));
  // A cap that isn't in the list makes find() return the end, index n, which the remainder turns
  // into 0: it then steps as if it were the first cap.
  int at = static_cast<int>(std::ranges::find(caps, cap) - std::begin(caps)) % n;
  // Adding n keeps the left operand from going negative: with five caps, stepping back from index
  // 0 gives (0 - 1 + 5) % 5 = 4, the last.
  return caps[(at + direction + n) % n];
}

// Snaps to a whole multiple of the step, so repeated steps don't pile up float error and an odd
// value joins the grid: a field of view of 72 stepped up by 5 is 77, which rounds to 75.
float round_to(float v, float step) { return std::round(v / step) * step; }

bool is_key_row(const SettingsOverlay::RowRef& r) { return r.row == Row::Action; }

// A controller works the screen too: the D-pad as the arrows, A as Return, B as Escape, the
// shoulder buttons turn pages.
SDL_Scancode key_of_pad_button(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return SDL_SCANCODE_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return SDL_SCANCODE_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return SDL_SCANCODE_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return SDL_SCANCODE_RIGHT;
    case SDL_CONTROLLER_BUTTON_A:
      return SDL_SCANCODE_RETURN;
    case SDL_CONTROLLER_BUTTON_B:
      return SDL_SCANCODE_ESCAPE;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return SDL_SCANCODE_TAB;
    default:
      return SDL_SCANCODE_UNKNOWN;
  }
}

}  // namespace

void SettingsOverlay::set_open(bool open) {
  open_ = open;
  // Cleared on opening and on closing, so a wait for a key can't carry over and swallow the first
  // event of the next visit.
  binding_action_ = -1;
  if (open) page_ = Page::Controls, selected_ = 0;
}

bool SettingsOverlay::show_page(const std::string& name) {
  for (int i = 0; i < static_cast<int>(Page::Count); ++i) {
    std::string page = kPageNames[i];
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF. Just the table's name is lowered, so the argument must already be in lower case.
    std::ranges::transform(page, page.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (page == name) {
      page_ = static_cast<Page>(i);
      selected_ = 0;
      return true;
    }
  }
  return false;
}

std::vector<SettingsOverlay::RowRef> SettingsOverlay::rows() const {
  // The page row is always index 0; handle(), layout() and draw() rely on that to treat it apart
  // from the rows below.
  std::vector<RowRef> out{{Row::Pages}};
  if (page_ == Page::Keys) {
    for (int i = 0; i < static_cast<int>(control_actions().size()); ++i) out.push_back({Row::Action, i});
    out.push_back({Row::ResetKeys});
  }
  for (Row r : page_rows(page_)) out.push_back({r});
  out.push_back({Row::Close});
  return out;
}

// The smaller ratio wins, so the panel fits both ways. The extra 40 units leave a margin of 20 on
// either side: a window 410 pixels wide gives at most 0.5, a panel of 390 pixels with 10 left at
// each edge.
float SettingsOverlay::scale() const { return std::min(height_ / kReferenceHeight, width_ / (kPanelWidth + 40)); }

std::vector<PixelRect> SettingsOverlay::page_tabs() const {
  // Measures from the window's middle, so the panel stays centred when width limits the scale. At
  // scale 1 and the reference height this is 700 - 52 = 648; y grows upwards, and the 52 units
  // above the tabs hold the title.
  float s = scale(), cx = width_ / 2.0f, top = height_ / 2.0f + (kTop - kReferenceHeight / 2) * s - 52 * s;
  // Six tabs share 760 units, about 126.7 each; trimming 2 units from both sides of a tab leaves a
  // gap of 4 between neighbours.
  float x0 = cx - kPanelWidth / 2 * s + 10 * s, w = (kPanelWidth - 20) / static_cast<float>(Page::Count) * s;
  std::vector<PixelRect> tabs;
  for (int i = 0; i < static_cast<int>(Page::Count); ++i)
    tabs.push_back({x0 + i * w + 2 * s, top - kTabHeight * s, x0 + (i + 1) * w - 2 * s, top});
  return tabs;
}

std::vector<SettingsOverlay::RowLayout> SettingsOverlay::layout() const {
  float s = scale(), cx = width_ / 2.0f;
  float top = page_tabs().front().y0 - 10 * s;
  float half = kPanelWidth / 2 - 20;
  std::vector<RowLayout> out;
  auto refs = rows();
  for (size_t i = 0; i < refs.size(); ++i) {
    RowLayout r;
    if (i == 0) {  // the page row is the tabs themselves
      auto tabs = page_tabs();
      r.row = {tabs.front().x0, tabs.front().y0, tabs.back().x1, tabs.front().y1};
      r.less = tabs.front(), r.more = tabs.back();
      out.push_back(r);
      continue;
    }
    // Rows go down from the tabs, the first at i = 1. At scale 1 with the tabs' lower edge at 612,
    // top is 602: row 1 spans 570 to 602 and row 2 spans 534 to 566, 4 units apart.
    float y1 = top - (i - 1) * kRowPitch * s, y0 = y1 - kRowHeight * s;
    r.row = {cx - half * s, y0, cx + half * s, y1};
    // Both arrow boxes are 46 units wide; the value is drawn in the space between them, from 66 to
    // 324 units right of the centre.
    r.less = {cx + 20 * s, y0, cx + 66 * s, y1};
    r.more = {cx + (half - 46) * s, y0, cx + half * s, y1};
    out.push_back(r);
  }
  return out;
}

void SettingsOverlay::turn_page(int direction) {
  int n = static_cast<int>(Page::Count);
  page_ = static_cast<Page>((static_cast<int>(page_) + direction + n) % n);
  // Pages differ in length, so an old index could lie past the end: Video has 9 rows with the page
  // row and Close, Controls has 7.
  selected_ = 0;
}

std::string SettingsOverlay::value_text(const RowRef& ref, const PlayerSettings& s) const {
  Row row = ref.row;
  // The format is picked at run time, so fmt::runtime is needed to pass it without the
  // compile-time check of format strings.
  if (Slider sl = slider_of(row); sl.value) return fmt::format(fmt::runtime(sl.format), s.*sl.value * sl.shown);
  if (auto flag = flag_of(row)) return s.*flag ? "On" : "Off";
  if (Choice c = choice_of(row); c.value) {
    int v = s.*c.value;
    // The range check keeps a stored number outside the list from indexing past the names; such a
    // value shows as blank.
    return v >= 0 && v < c.count ? c.names[v] : "";
  }
  switch (row) {
    case Row::Action: {
      if (binding_action_ == ref.action) return "Press a key...";
      std::string name = binding_name(s.bindings[static_cast<size_t>(ref.action)]);
      return name.empty() ? "(none)" : name;
    }
    case Row::Resolution:
      return s.window_width > 0 ? fmt::format("{} × {}", s.window_width, s.window_height) : "";
    case Row::FrameCap:
      return s.frame_cap == 0 ? "Off" : fmt::format("{}", s.frame_cap);
    case Row::Quality: {
      // Must lie within 0 to 2, whether it comes from the player or from set_automatic_quality(),
      // as it indexes two arrays below without a check.
      int q = shown_quality(s);
      std::string name = std::string(kQualities[q]) + (s.quality < 0 ? " (auto)" : "");
      if (too_slow(s)) name += fmt::format(": ran at {:.0f} fps here", s.quality_fps[static_cast<size_t>(q)]);
      return name;
    }
    default:
      return "";
  }
}

bool SettingsOverlay::step(const RowRef& ref, int direction, PlayerSettings& s) {
  Row row = ref.row;
  if (row == Row::Pages) {
    turn_page(direction);
    return false;
  }
  if (row == Row::Close) {
    set_open(false);
    return false;
  }
  if (row == Row::Action) {
    // Just starts the wait; the settings change later, when handle() passes a following event to
    // bind().
    binding_action_ = ref.action;
    return false;
  }
  if (row == Row::ResetKeys) {
    // Compared before the assignment, since afterwards the two would be equal and a real reset
    // would go unreported.
    bool changed = s.bindings != PlayerSettings::default_bindings();
    s.bindings = PlayerSettings::default_bindings();
    return changed;
  }
  if (Slider sl = slider_of(row); sl.value) {
    float before = s.*sl.value;
    s.*sl.value = round_to(before + sl.step * direction, sl.step);
    s.clamp();
    // Compared after clamp(), so a step that the clamp takes back counts as no change and the
    // caller has nothing to save.
    return s.*sl.value != before;
  }
  if (auto flag = flag_of(row)) {
    // The direction doesn't matter for a switch: left and right both flip it.
    s.*flag = !(s.*flag);
    return true;
  }
  if (Choice c = choice_of(row); c.value) {
    int before = s.*c.value;
    // With three names, a wrapping row goes from 0 back to (0 - 1 + 3) % 3 = 2, while a row that
    // doesn't wrap stays at 0 and reports no change.
    s.*c.value = c.wraps ? (before + direction + c.count) % c.count : std::clamp(before + direction, 0, c.count - 1);
    return s.*c.value != before;
  }
  if (row == Row::FrameCap) {
    s.frame_cap = step_frame_cap(s.frame_cap, direction);
    return true;
  }
  if (row == Row::Quality) return step_quality(direction, s);
  if (row == Row::Resolution && !resolutions_.empty()) {
    WindowSize now{s.window_width, s.window_height};
    // From the listed size at or above the current one, so a size of its own steps to a listed one.
    auto at =
        std::ranges::find_if(resolutions_, [&](WindowSize r) { return r.width * r.height >= now.width * now.height; });
    // Equals the list's length when the current size is larger than every listed one; the clamp
    // below brings that back to the last entry.
    int i = static_cast<int>(at - resolutions_.begin());
    bool listed = at != resolutions_.end() && *at == now;
    // With 1280 × 720, 1920 × 1080 and 2560 × 1440 listed, a window of 1600 × 900 finds index 1:
    // up takes 1 itself, as it is already larger, and down takes 0. From a listed 1920 × 1080, up
    // must skip to 2. This relies on the list running from smallest to largest.
    int next = std::clamp(direction > 0 ? (listed ? i + 1 : i) : i - 1, 0, static_cast<int>(resolutions_.size()) - 1);
    s.window_width = resolutions_[static_cast<size_t>(next)].width;
    s.window_height = resolutions_[static_cast<size_t>(next)].height;
    return !(WindowSize{s.window_width, s.window_height} == now);
  }
  return false;
}

// From the quality shown, automatic or chosen, to the next: only then is it the player's choice.
bool SettingsOverlay::step_quality(int direction, PlayerSettings& s) const {
  int now = shown_quality(s), next = std::clamp(now + direction, 0, static_cast<int>(std::size(kQualities)) - 1);
  // At either end nothing is written, so a quality of -1 stays automatic instead of becoming a
  // choice of the same level.
  if (next == now) return false;
  s.quality = next;
  return true;
}

bool SettingsOverlay::too_slow(const PlayerSettings& s) const {
  float fps = s.quality_fps[static_cast<size_t>(shown_quality(s))];
  // A figure of 0 never counts as slow, so a quality without a positive frame rate gets no
  // warning.
  return fps > 0 && fps < PlayerSettings::kSlowFps;
}

bool SettingsOverlay::bind(const SDL_Event& e, PlayerSettings& s) {
  // Tested before binding_of(), so these two keys can't be bound. The wait goes on, because
  // binding_action_ is left alone.
  if (e.type == SDL_KEYDOWN && (e.key.keysym.scancode == SDL_SCANCODE_F10 || e.key.keysym.scancode == SDL_SCANCODE_F11))
    return false;  // kept for the settings screen and fullscreen
  if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
    binding_action_ = -1;
    return false;
  }
  Binding b = binding_of(e);
  // An event that yields no binding is passed over and the wait continues.
  if (!b.bound()) return false;
  if (b == Binding::key(SDL_SCANCODE_BACKSPACE) || b == Binding::key(SDL_SCANCODE_DELETE)) b = {};  // unbinds
  // The reference must be taken before the next line, which sets the index to -1.
  auto& slot = s.bindings[static_cast<size_t>(binding_action_)];
  binding_action_ = -1;
  if (slot == b) return false;
  slot = b;
  return true;
}

bool SettingsOverlay::handle(const SDL_Event& e, PlayerSettings& settings, float px, float py) {
  if (!open_) return false;
  // Comes before navigation, so arrows, Tab or a click can be bound without also moving the
  // selection or turning the page.
  if (binding_action_ >= 0) return bind(e, settings);
  if (e.type == SDL_CONTROLLERBUTTONDOWN) {
    if (SDL_Scancode code = key_of_pad_button(e.cbutton.button); code != SDL_SCANCODE_UNKNOWN) {
      // Zeroed, so no modifier is set and the shoulder button's Tab turns forwards. The copy is a
      // key event, so the call below can't come back through this branch.
      SDL_Event as_key{};
      as_key.type = SDL_KEYDOWN;
      as_key.key.keysym.scancode = code;
      return handle(as_key, settings, px, py);
    }
  }
  auto refs = rows();
  const int count = static_cast<int>(refs.size());
  if (e.type == SDL_KEYDOWN) {
    switch (e.key.keysym.scancode) {
      case SDL_SCANCODE_ESCAPE:
      case SDL_SCANCODE_F10:
        set_open(false);
        return false;
      case SDL_SCANCODE_TAB:
        turn_page((e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
        return false;
      case SDL_SCANCODE_UP:
        selected_ = (selected_ + count - 1) % count;
        return false;
      case SDL_SCANCODE_DOWN:
        selected_ = (selected_ + 1) % count;
        return false;
      case SDL_SCANCODE_LEFT:
        // Arrows do nothing on a key row; without this test step() would start waiting for a key.
        return is_key_row(refs[selected_]) ? false : step(refs[selected_], -1, settings);
      case SDL_SCANCODE_RIGHT:
        return is_key_row(refs[selected_]) ? false : step(refs[selected_], +1, settings);
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
      case SDL_SCANCODE_SPACE:
        // On the page row Return and Space do nothing, where step() would turn the page.
        return selected_ == 0 ? false : step(refs[selected_], +1, settings);
      default:
        return false;
    }
  }
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
    auto tabs = page_tabs();
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
      if (tabs[i].contains(px, py)) {
        page_ = static_cast<Page>(i);
        selected_ = 0;
        return false;
      }
    auto rects = layout();
    // Starts at 1 because the tabs, tested above, are row 0.
    for (int i = 1; i < count; ++i) {
      if (!rects[i].row.contains(px, py)) continue;
      // A click chooses the row even when it misses both arrows; the value then stays as it was.
      selected_ = i;
      // These rows act on a click anywhere across their width, as draw_row() gives them no arrows.
      if (is_key_row(refs[i]) || refs[i].row == Row::Close || refs[i].row == Row::ResetKeys)
        return step(refs[i], 1, settings);
      if (rects[i].less.contains(px, py)) return step(refs[i], -1, settings);
      if (rects[i].more.contains(px, py)) return step(refs[i], +1, settings);
    }
  }
  return false;
}

void SettingsOverlay::draw_row(UiRenderer& ui, const RowRef& ref, const RowLayout& r, bool selected,
                               const PlayerSettings& s) {
  float sc = scale();
  int text = static_cast<int>(std::lround(20 * sc));
  ui.draw_rect(r.row, selected ? kRowChosen : kRow);
  if (ref.row == Row::Close || ref.row == Row::ResetKeys) {
    ui.draw_text(label_of(ref.row), text, r.row, kText, TextAlign::Center);
    return;
  }
  PixelRect label{r.row.x0 + 14 * sc, r.row.y0, r.less.x0, r.row.y1};
  PixelRect value{r.less.x1, r.row.y0, r.more.x0, r.row.y1};
  if (ref.row == Row::Action) {
    const ControlAction& action = control_actions()[static_cast<size_t>(ref.action)];
    auto conflicts = s.conflicts_of(ref.action);
    std::string name = action.label;
    // Names the first conflicting action alone, and hides it during the wait for a new key; the
    // conflict colour remains meanwhile.
    if (!conflicts.empty() && binding_action_ != ref.action)
      name += std::string("  (also ") + control_actions()[static_cast<size_t>(conflicts.front())].label + ")";
    ui.draw_text(name, text, {label.x0, label.y0, r.less.x1, label.y1}, conflicts.empty() ? kText : kConflict,
                 TextAlign::Left);
    // With no arrows here, the key box takes the value's space and that of the right arrow, and
    // the name above may run on through the left arrow's.
    PixelRect box{r.less.x1, r.row.y0 + 3 * sc, r.more.x1 - 4 * sc, r.row.y1 - 3 * sc};
    ui.draw_rect(box, binding_action_ == ref.action ? Color{0.55f, 0.42f, 0.16f, 1} : kKeyBox);
    ui.draw_text(value_text(ref, s), text, box, conflicts.empty() ? kValue : kConflict, TextAlign::Center);
    return;
  }
  ui.draw_text(label_of(ref.row), text, label, kText, TextAlign::Left);
  ui.draw_rect(r.less, kArrow);
  ui.draw_rect(r.more, kArrow);
  ui.draw_text("<", text, r.less, kText, TextAlign::Center);
  ui.draw_text(">", text, r.more, kText, TextAlign::Center);
  bool slow = ref.row == Row::Quality && too_slow(s);
  ui.draw_text(value_text(ref, s), text, value, slow ? kConflict : kValue, TextAlign::Center);
}

void SettingsOverlay::draw(UiRenderer& ui, const PlayerSettings& settings, int width, int height) {
  // Stored before anything is measured, as scale(), page_tabs() and layout() read these fields,
  // and so do clicks until the next draw.
  width_ = width;
  height_ = height;
  float s = scale();
  ui.draw_rect({0, 0, static_cast<float>(width), static_cast<float>(height)}, {0, 0, 0, 0.6f});
  auto refs = rows();
  auto rects = layout();
  auto tabs = page_tabs();
  // Gives back the 52 units that page_tabs() took off, so the panel's upper edge returns to 700 at
  // scale 1 and the reference height.
  float cx = width / 2.0f, top = tabs.front().y1 + 52 * s;
  // The panel's height follows the page: its lower edge lies 38 units under Close, leaving 30 for
  // the hint and 8 of space.
  float bottom = rects.back().row.y0 - kHintHeight * s - 8 * s;
  PixelRect panel{cx - kPanelWidth / 2 * s, bottom, cx + kPanelWidth / 2 * s, top};
  ui.draw_rect(panel, kPanel);
  ui.draw_text("Settings", static_cast<int>(std::lround(30 * s)),
               {panel.x0, tabs.front().y1 + 6 * s, panel.x1, top - 4 * s}, kText, TextAlign::Center);
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    bool shown = static_cast<int>(page_) == i;
    // The other tabs lighten while the page row is chosen, which marks it as the row that Left and
    // Right act on.
    Color c = shown ? kAccent : selected_ == 0 ? kRowChosen : kTab;
    ui.draw_rect(tabs[i], c);
    ui.draw_text(kPageNames[i], static_cast<int>(std::lround(20 * s)), tabs[i], shown ? kOnAccent : kText,
                 TextAlign::Center);
  }
  for (size_t i = 1; i < refs.size(); ++i) draw_row(ui, refs[i], rects[i], static_cast<int>(i) == selected_, settings);
  std::string hint =
      binding_action_ >= 0
          ? fmt::format("Press a key, mouse button or wheel for {}  ·  Delete: none  ·  Escape keeps it",
                        control_actions()[static_cast<size_t>(binding_action_)].label)
          : "Tab or ← → on the top row: pages   ↑ ↓: rows   ← →: change   Return: choose   Escape: close";
  ui.draw_text(hint, static_cast<int>(std::lround(16 * s)),
               {panel.x0 + 10 * s, panel.y0 + 4 * s, panel.x1 - 10 * s, panel.y0 + kHintHeight * s}, kHint,
               TextAlign::Center);
}

}  // namespace fl
