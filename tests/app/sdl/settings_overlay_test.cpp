// The settings screen's keys.
#include "app/sdl/settings_overlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/sdl/sdl_events.h"

namespace fl::testing {
namespace {

using Page = SettingsOverlay::Page;
using Row = SettingsOverlay::Row;

// Reaches a row as a player would from a fresh opening: Right on the page row turns pages, Down
// walks the rows.
class Overlay {
 public:
  // The screen takes no keys while closed, so the fixture opens it before a test can press one. A
  // fresh opening shows the Controls page with the page row selected, and several tests count
  // their presses from there.
  Overlay() { overlay.set_open(true); }
  // Sends one key-down and passes on the answer of handle(), which is true when a setting changed
  // and false when the key only moved, closed or was refused. The tests read this result as "there
  // is something new to apply".
  bool press(SDL_Scancode code) { return overlay.handle(key(code, true), s, 0, 0); }
  // An action of -1 finds rows that belong to no control action; a row of the Keys page needs the
  // index of its action as well. A row the page does not have is not reported: the loop then just
  // presses Down once for each row.
  void go_to(Page page, Row row, int action = -1) {
    // Opening again puts the selection back on the page row, even in the middle of a test. Without
    // that, Right would change the value of the row last visited and not turn the page.
    overlay.set_open(true);
    while (overlay.page() != page) press(SDL_SCANCODE_RIGHT);
    // The list depends on the page, so it is read only after the right page shows. The target's
    // index is the number of Down presses: a row at index 2 takes two.
    auto rows = overlay.rows();
    for (size_t i = 0; i < rows.size() && !(rows[i].row == row && rows[i].action == action); ++i)
      press(SDL_SCANCODE_DOWN);
  }
  SettingsOverlay overlay;
  // Starts with the defaults and is kept when the screen is reopened, so a test can set a value
  // first and walk to its row afterwards.
  PlayerSettings s;
};

// One case of the table: where to go, which key to press how often, and what the setting must then
// be. The pointer to member lets a single test body read whichever float setting the case is
// about.
struct OverlayStep {
  const char* what;
  Page page;
  Row row;
  SDL_Scancode press;
  int times;
  float PlayerSettings::*value;
  float expected;
};

class SettingsOverlaySteps : public ::testing::TestWithParam<OverlayStep> {};

TEST_P(SettingsOverlaySteps, ArrowsChangeTheRowWithinItsRange) {
  const OverlayStep& step = GetParam();
  Overlay o;
  o.go_to(step.page, step.row);
  // The results of the presses are not checked, because in the floor and ceiling cases the later
  // ones no longer change anything.
  for (int i = 0; i < step.times; ++i) o.press(step.press);
  // Repeated float steps gather rounding errors, so the value is compared with a small tolerance.
  EXPECT_NEAR(o.s.*step.value, step.expected, 1e-4) << step.what;
}

// The "up" and "down" cases pin the step size: three presses take sensitivity from 1 to 1.3, five
// take the HUD scale to 1.25. The floor and ceiling cases press more often than the range has
// steps, so a missing clamp shows. Volume, at a tenth a press, is at 0 after ten of its thirty
// presses, and the rest must leave it there.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsOverlaySteps,
    ::testing::Values(OverlayStep{"sensitivity up", Page::Controls, Row::Sensitivity, SDL_SCANCODE_RIGHT, 3,
                                  &PlayerSettings::mouse_sensitivity, 1.3f},
                      OverlayStep{"sensitivity floor", Page::Controls, Row::Sensitivity, SDL_SCANCODE_LEFT, 20,
                                  &PlayerSettings::mouse_sensitivity, PlayerSettings::kMinSensitivity},
                      OverlayStep{"controller sensitivity", Page::Controls, Row::ControllerSensitivity,
                                  SDL_SCANCODE_RIGHT, 5, &PlayerSettings::controller_sensitivity, 1.5f},
                      OverlayStep{"dead zone ceiling", Page::Controls, Row::DeadZone, SDL_SCANCODE_RIGHT, 20,
                                  &PlayerSettings::controller_dead_zone, PlayerSettings::kMaxDeadZone},
                      OverlayStep{"field of view ceiling", Page::Video, Row::FieldOfView, SDL_SCANCODE_RIGHT, 20,
                                  &PlayerSettings::field_of_view, PlayerSettings::kMaxFieldOfView},
                      OverlayStep{"brightness floor", Page::Video, Row::Brightness, SDL_SCANCODE_LEFT, 30,
                                  &PlayerSettings::brightness, PlayerSettings::kMinBrightness},
                      OverlayStep{"volume down", Page::Audio, Row::Volume, SDL_SCANCODE_LEFT, 2,
                                  &PlayerSettings::master_volume, 0.8f},
                      OverlayStep{"volume floor", Page::Audio, Row::Volume, SDL_SCANCODE_LEFT, 30,
                                  &PlayerSettings::master_volume, 0},
                      OverlayStep{"music down", Page::Audio, Row::MusicVolume, SDL_SCANCODE_LEFT, 3,
                                  &PlayerSettings::music_volume, 0.7f},
                      OverlayStep{"effects down", Page::Audio, Row::EffectsVolume, SDL_SCANCODE_LEFT, 1,
                                  &PlayerSettings::effects_volume, 0.9f},
                      OverlayStep{"interface floor", Page::Audio, Row::InterfaceVolume, SDL_SCANCODE_LEFT, 30,
                                  &PlayerSettings::interface_volume, 0},
                      OverlayStep{"crosshair size ceiling", Page::Gameplay, Row::CrosshairSize, SDL_SCANCODE_RIGHT, 9,
                                  &PlayerSettings::crosshair_size, PlayerSettings::kMaxCrosshairSize},
                      OverlayStep{"HUD scale up", Page::Accessibility, Row::UiScale, SDL_SCANCODE_RIGHT, 5,
                                  &PlayerSettings::ui_scale, 1.25f},
                      OverlayStep{"HUD scale ceiling", Page::Accessibility, Row::UiScale, SDL_SCANCODE_RIGHT, 30,
                                  &PlayerSettings::ui_scale, PlayerSettings::kMaxUiScale},
                      OverlayStep{"HUD scale floor", Page::Accessibility, Row::UiScale, SDL_SCANCODE_LEFT, 30,
                                  &PlayerSettings::ui_scale, PlayerSettings::kMinUiScale}));

TEST(SettingsOverlayTest, TogglesReportAChangeAndEscapeCloses) {
  Overlay o;
  o.go_to(Page::Controls, Row::Invert);
  EXPECT_TRUE(o.press(SDL_SCANCODE_RETURN));
  EXPECT_TRUE(o.s.invert_look);
  // Closing the screen changes no setting, so Escape answers false though it was acted on.
  EXPECT_FALSE(o.press(SDL_SCANCODE_ESCAPE));
  EXPECT_FALSE(o.overlay.is_open());
  EXPECT_FALSE(o.press(SDL_SCANCODE_RETURN)) << "a closed screen takes no keys";
  // The Return sent to the closed screen would have flipped this back to false had it been taken.
  EXPECT_TRUE(o.s.invert_look);
}

TEST(SettingsOverlayTest, AControllerWorksTheScreenLikeTheArrows) {
  Overlay o;
  // Builds a button press from a zeroed event, so that only the type and the button carry a value,
  // and hands it to the same handle() as the keys.
  auto pad = [&](SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(b);
    return o.overlay.handle(e, o.s, 0, 0);
  };
  // Two steps down from the page row reach the invert row, which A then toggles as Return does; B
  // closes like Escape.
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_TRUE(pad(SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(o.s.invert_look);
  pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(o.overlay.is_open());
}

// With no quality chosen the screen shows the automatic one and steps from it; a quality that ran
// below 30 fps here says so.
TEST(SettingsOverlayTest, TheQualityRowStartsFromTheAutomaticOneAndWarnsWhenItRanSlowly) {
  Overlay o;
  o.overlay.set_automatic_quality(0);
  o.go_to(Page::Video, Row::Quality);
  // The automatic quality is 0 here, so Left has nowhere to go. The setting must stay at -1 and
  // not turn into a chosen 0, which would look like the player's own pick.
  EXPECT_FALSE(o.press(SDL_SCANCODE_LEFT)) << "low is the bottom: still no choice made";
  EXPECT_EQ(o.s.quality, -1);
  // Indexed by quality: low ran at 90 fps, medium at 21.6, and high has 0, which brings no
  // warning.
  o.s.quality_fps = {90, 21.6f, 0};
  EXPECT_TRUE(o.press(SDL_SCANCODE_RIGHT));
  EXPECT_EQ(o.s.quality, 1);
  std::vector<std::string> shown;
  for (int q : {1, 2, -1}) {
    o.s.quality = q;
    shown.push_back(o.overlay.value_text({Row::Quality}, o.s));
  }
  // 21.6 is under 30 and is shown rounded to 22. With -1 the row names the automatic quality, 0,
  // and marks it "(auto)"; its 90 fps needs no warning.
  EXPECT_EQ(shown, (std::vector<std::string>{"Medium: ran at 22 fps here", "High", "Low (auto)"}));
}

TEST(SettingsOverlayTest, PagesTurnRoundFromTheTopRowAndWithTab) {
  Overlay o;
  std::vector<Page> seen;
  // There are six pages, so the sixth press must come back to Controls, the page it began on. The
  // selection stays on the page row while pages turn, or the second press would already change a
  // value.
  for (int i = 0; i < 6; ++i) {
    o.press(SDL_SCANCODE_RIGHT);
    seen.push_back(o.overlay.page());
  }
  EXPECT_EQ(seen, (std::vector<Page>{Page::Keys, Page::Video, Page::Audio, Page::Gameplay, Page::Accessibility,
                                     Page::Controls}));
  o.press(SDL_SCANCODE_TAB);
  EXPECT_EQ(o.overlay.page(), Page::Keys);
  EXPECT_EQ(o.overlay.rows().size(), control_actions().size() + 3) << "the page row, every action, reset, close";
}

// Choices stop at their ends or go round, as suits them.
TEST(SettingsOverlayTest, ChoicesStopOrGoRound) {
  Overlay o;
  // A chosen quality makes the steps start from 1 whatever the automatic one is.
  o.s.quality = 1;
  o.go_to(Page::Video, Row::Quality);
  EXPECT_TRUE(o.press(SDL_SCANCODE_RIGHT));
  EXPECT_EQ(o.s.quality, 2);
  EXPECT_FALSE(o.press(SDL_SCANCODE_RIGHT)) << "high is the top";
  o.go_to(Page::Video, Row::FrameCap);
  std::vector<int> caps;
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(o.press(SDL_SCANCODE_RIGHT));
    caps.push_back(o.s.frame_cap);
  }
  // The cap starts at 60, and 0 sits between 240 and 60 in the round. Each of the five presses
  // lands on a different cap, so each reports a change.
  EXPECT_EQ(caps, (std::vector<int>{120, 144, 240, 0, 60}));
  o.go_to(Page::Video, Row::WindowMode);
  o.press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(o.s.window_mode, 2) << "windowed goes round to borderless";
  o.go_to(Page::Gameplay, Row::Difficulty);
  // The second press finds the bottom already reached or reaches it; either way the value may not
  // go below 0 or round to the top.
  o.press(SDL_SCANCODE_LEFT), o.press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(o.s.difficulty, 0) << "easy is the bottom";
  o.go_to(Page::Audio, Row::Hrtf);
  EXPECT_EQ(o.s.hrtf, 1) << "auto by default";
  EXPECT_TRUE(o.press(SDL_SCANCODE_RIGHT));
  EXPECT_EQ(o.s.hrtf, 2);
  EXPECT_FALSE(o.press(SDL_SCANCODE_RIGHT)) << "on is the end";
  o.press(SDL_SCANCODE_LEFT), o.press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(o.s.hrtf, 0);
}

// The resolution row walks the window's list; a size of the player's own steps onto it.
TEST(SettingsOverlayTest, TheResolutionStepsThroughTheListedSizes) {
  Overlay o;
  o.overlay.set_resolutions({{1024, 576}, {1280, 720}, {1920, 1080}});
  // This size is not in the list and lies between its first two entries, so Right must go to
  // 1280x720, the next larger one, and not to the start of the list.
  o.s.window_width = 1100, o.s.window_height = 700;
  o.go_to(Page::Video, Row::Resolution);
  EXPECT_TRUE(o.press(SDL_SCANCODE_RIGHT));
  EXPECT_EQ(o.s.window_width, 1280);
  EXPECT_TRUE(o.press(SDL_SCANCODE_RIGHT));
  EXPECT_FALSE(o.press(SDL_SCANCODE_RIGHT)) << "the largest is the top";
  EXPECT_EQ(o.s.window_height, 1080);
  // Two steps back from 1920x1080 pass 1280x720 and end on the smallest size.
  o.press(SDL_SCANCODE_LEFT), o.press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(o.s.window_width, 1024);
}

TEST(SettingsOverlayTest, AKeyRowTakesTheNextKeyButtonOrWheelAndShowsConflicts) {
  Overlay o;
  // These index control_actions(); the label checks below stop the test if the order of the
  // actions changes.
  const int jump = 5, reload = 8;
  ASSERT_STREQ(control_actions()[jump].label, "Jump");
  ASSERT_STREQ(control_actions()[reload].label, "Reload");
  o.go_to(Page::Keys, Row::Action, jump);
  // Return only starts the wait for a key; nothing is bound yet, so no change is reported.
  EXPECT_FALSE(o.press(SDL_SCANCODE_RETURN));
  EXPECT_EQ(o.overlay.binding_action(), jump) << "waiting for the key";
  EXPECT_FALSE(o.press(SDL_SCANCODE_ESCAPE)) << "Escape gives up";
  EXPECT_TRUE(o.overlay.is_open());
  EXPECT_EQ(o.s.bindings[jump], Binding::key(SDL_SCANCODE_SPACE));

  // Escape ended the wait, so the row has to be activated again before it takes a key. F10 is
  // refused without ending it, which is why R is still accepted right after.
  o.press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(o.press(SDL_SCANCODE_F10)) << "F10 stays the settings key";
  EXPECT_TRUE(o.press(SDL_SCANCODE_R));
  EXPECT_EQ(o.s.bindings[jump], Binding::key(SDL_SCANCODE_R));
  // R is also the key for reload. The binding is allowed all the same, and the clash is reported
  // from both sides.
  EXPECT_EQ(o.s.conflicts_of(jump), std::vector<int>{reload});
  EXPECT_EQ(o.s.conflicts_of(reload), std::vector<int>{jump});

  o.press(SDL_SCANCODE_RETURN);
  // The wheel arrives as its own kind of event, not as a key; a negative y is a turn down. Moving
  // jump to it frees R, so reload's conflict goes too.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  EXPECT_TRUE(o.overlay.handle(wheel, o.s, 0, 0));
  EXPECT_EQ(binding_name(o.s.bindings[jump]), "Wheel Down");
  EXPECT_TRUE(o.s.conflicts_of(reload).empty());

  o.press(SDL_SCANCODE_RETURN);
  // While the row waits, Delete clears the binding and is not itself bound as a key.
  EXPECT_TRUE(o.press(SDL_SCANCODE_DELETE));
  EXPECT_FALSE(o.s.bindings[jump].bound()) << "Delete leaves it unbound";

  o.go_to(Page::Keys, Row::ResetKeys);
  EXPECT_TRUE(o.press(SDL_SCANCODE_RETURN));
  EXPECT_EQ(o.s.bindings, PlayerSettings::default_bindings());
  // The reset reports a change only if some binding differed from its default.
  EXPECT_FALSE(o.press(SDL_SCANCODE_RETURN)) << "nothing left to reset";
}

}  // namespace
}  // namespace fl::testing
