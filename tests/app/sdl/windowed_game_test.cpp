// The game in a real window, driven by SDL events as a player's would come: the settings screen
// rebinds a key that then plays, changes the resolution and the frame cap, and all of it is there
// again when the game starts anew on the same saved game.
#include "app/sdl/windowed_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/data/scene_library.h"
#include "engine/store/preference_store.h"
#include "framework/player_controller.h"
#include "game/state/keys.h"
#include "game/state/sound_manager.h"
#include "support/sdl/display.h"
#include "support/sdl/sdl_events.h"

namespace fl::testing {
namespace {

namespace fs = std::filesystem;
using Page = SettingsOverlay::Page;
using Row = SettingsOverlay::Row;

class WindowedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = ensure_display(); !why.empty()) GTEST_SKIP() << why;
    dir_ = fs::temp_directory_path() /
           ("fireline-windowed-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    game_.reset();
    app_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // A run of the game on the saved game of this test (a restart when one ran before).
  void launch(const std::string& scene, const PlayOptions& options = {}) {
    game_.reset();
    app_.reset();
    AppConfig config;
    config.store = PreferenceStore::open(dir_ / "prefs.sqlite3");
    config.settings = HostSettings::load(fs::path(FIRELINE_SOURCE_DIR) / "assets" / "settings.json");
    app_ = std::make_unique<Application>(std::move(config));
    app_->scenes().library().add_folder(fs::path(FIRELINE_SOURCE_DIR) / "tests" / "scenes");
    game_ = std::make_unique<WindowedGame>(*app_, options);
    game_->start(scene);
    steps(2);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) game_->step();
  }
  // Pushes the event to the window's queue and plays a frame.
  void send(SDL_Event e) {
    SDL_PushEvent(&e);
    steps(1);
  }
  void tap(SDL_Scancode code) {
    send(key(code, true));
    send(key(code, false));
  }
  // Opens the settings screen afresh, turns to the page, then goes down to the row.
  void go_to(Page page, Row row, int action = -1) {
    if (game_->overlay().is_open()) tap(SDL_SCANCODE_ESCAPE);
    tap(SDL_SCANCODE_F10);
    while (game_->overlay().page() != page) tap(SDL_SCANCODE_RIGHT);
    auto rows = game_->overlay().rows();
    for (size_t i = 0; i < rows.size() && !(rows[i].row == row && rows[i].action == action); ++i)
      tap(SDL_SCANCODE_DOWN);
  }
  float player_height() { return app_->scenes().find("Player")->transform.position().y; }
  // How far the player rises in the half second after `code` goes down.
  float rise_after(SDL_Scancode code) {
    float before = player_height(), top = before;
    send(key(code, true));
    for (int i = 0; i < 30; ++i) {
      game_->step();
      top = std::max(top, player_height());
    }
    send(key(code, false));
    return top - before;
  }

  fs::path dir_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<WindowedGame> game_;
};

TEST_F(WindowedGameTest, AKeyIsReboundUsedAndKeptAcrossARestart) {
  const int jump = 5;
  ASSERT_STREQ(control_actions()[jump].label, "Jump");
  launch("test_range");
  steps(30);  // the player settles on the ground
  go_to(Page::Keys, Row::Action, jump);
  tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(game_->overlay().binding_action(), jump);
  tap(SDL_SCANCODE_J);
  tap(SDL_SCANCODE_ESCAPE);
  ASSERT_FALSE(game_->overlay().is_open());
  EXPECT_EQ(app_->prefs().get(control_actions()[jump].pref), "J");

  EXPECT_LT(rise_after(SDL_SCANCODE_SPACE), 0.05f) << "Space no longer jumps";
  EXPECT_GT(rise_after(SDL_SCANCODE_J), 0.3f) << "J jumps";

  launch("test_range");
  steps(30);
  EXPECT_GT(rise_after(SDL_SCANCODE_J), 0.3f) << "J still jumps after the restart";
}

TEST_F(WindowedGameTest, AResolutionDisplayModeAndFrameCapTakeEffectAndStay) {
  launch("main_menu");
  ASSERT_EQ(game_->window().size(), (WindowSize{1280, 720}));
  go_to(Page::Video, Row::Resolution);
  tap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(game_->window().size(), (WindowSize{1024, 576})) << "the next size down";
  steps(3);
  EXPECT_EQ(game_->window().width(), 1024) << "the picture is drawn at the new size";

  go_to(Page::Video, Row::WindowMode);
  tap(SDL_SCANCODE_LEFT);
  steps(3);
  EXPECT_EQ(game_->window().mode(), WindowMode::Borderless);
  SDL_Rect desktop{};
  SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(game_->window().sdl()), &desktop);
  EXPECT_EQ(game_->window().size(), (WindowSize{desktop.w, desktop.h})) << "borderless covers the desktop";
  tap(SDL_SCANCODE_RIGHT);
  steps(3);
  EXPECT_EQ(game_->window().mode(), WindowMode::Windowed);
  EXPECT_EQ(game_->window().size(), (WindowSize{1024, 576})) << "back to the window as it was";

  go_to(Page::Video, Row::FrameCap);
  EXPECT_DOUBLE_EQ(game_->frame_budget(), 1.0 / 60);
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(game_->settings().frame_cap, 120);
  EXPECT_DOUBLE_EQ(game_->frame_budget(), 1.0 / 120);
  tap(SDL_SCANCODE_ESCAPE);

  launch("main_menu");
  EXPECT_EQ(game_->window().size(), (WindowSize{1024, 576}));
  EXPECT_DOUBLE_EQ(game_->frame_budget(), 1.0 / 120);
}

// --fullscreen is for the one run; F11 leaves it for the window and comes back to the kind saved.
// The quality the driver suggests is used but never saved: a saved game moved to another machine
// takes that machine's. Only a quality the player picks is kept.
TEST_F(WindowedGameTest, TheStoredQualityIsOnlyWhatThePlayerChose) {
  launch("main_menu");
  go_to(Page::Video, Row::Quality);
  tap(SDL_SCANCODE_ESCAPE);
  launch("main_menu");  // the first run saved its settings on the way out
  EXPECT_FALSE(app_->prefs().has(settings_keys::Quality));
  EXPECT_EQ(game_->settings().quality, -1);
  go_to(Page::Video, Row::Quality);
  tap(SDL_SCANCODE_RIGHT);
  tap(SDL_SCANCODE_ESCAPE);
  launch("main_menu");
  EXPECT_EQ(app_->prefs().get(settings_keys::Quality), game_->settings().quality);
  EXPECT_GE(game_->settings().quality, 1) << "one step up from the automatic quality";
}

TEST_F(WindowedGameTest, F11SwitchesBetweenTheWindowAndFullscreen) {
  launch("main_menu", {.fullscreen = true});
  EXPECT_EQ(game_->window().mode(), WindowMode::Borderless);
  EXPECT_EQ(game_->settings().window_mode, 0) << "the saved setting stays windowed";
  tap(SDL_SCANCODE_F11);
  EXPECT_EQ(game_->window().mode(), WindowMode::Windowed);
  tap(SDL_SCANCODE_F11);
  EXPECT_EQ(game_->window().mode(), WindowMode::Borderless);
  EXPECT_EQ(app_->prefs().get(settings_keys::WindowMode), 2);
}

// The menu's SETTINGS opens the one settings screen; its music row is the menu's own switch.
TEST_F(WindowedGameTest, TheMenusSettingsOpensTheScreenWithTheMenusMusicSwitch) {
  launch("main_menu");
  steps(90);  // past the loading screen
  ASSERT_EQ(app_->press("Canvas/MainMenu/settings"), "");
  steps(1);
  EXPECT_TRUE(game_->overlay().is_open());
  ASSERT_EQ(app_->prefs().get(keys::Sound), 1) << "every start turns the music off";
  go_to(Page::Audio, Row::Music);
  tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(app_->prefs().get(keys::Sound), 0);
  EXPECT_TRUE(SoundManager::Instance->mainmenuBgMusic->is_playing());
  tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(app_->prefs().get(keys::Sound), 1);
  EXPECT_FALSE(SoundManager::Instance->mainmenuBgMusic->is_playing());
}

// In a mission: the menu's own keys reach it through the window too. Return shows the briefing
// whole at once, and H at full health is refused with the short message, nothing spent.
TEST_F(WindowedGameTest, TheBriefingSkipsAndAFullHealthBoxIsRefused) {
  {
    auto store = PreferenceStore::open(dir_ / "prefs.sqlite3");
    store->set(keys::SelectMode, 1);
    store->set(keys::SelectLevel, 1);
    store->set(keys::TotalHealthBox, 2);
    store->save();
  }
  launch("Mode1");
  SceneObject* ok = app_->scenes().find_path("Canvas/InstructionPanel/OK", true);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(ok->active_in_hierarchy());
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(ok->active_in_hierarchy()) << "the typing completed at once";
  app_->press("Canvas/InstructionPanel/OK");
  steps(2);
  tap(SDL_SCANCODE_H);
  SceneObject* refused = app_->scenes().find_path("Canvas/FullHealthPopUp", true);
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->active_in_hierarchy());
  EXPECT_EQ(app_->prefs().get(keys::TotalHealthBox), 2);
}

// A pop-up that needs the mouse gives it back for its buttons and takes it again once it closes:
// the no-health-box pop-up, and the video it offers.
TEST_F(WindowedGameTest, TheMissionsPopUpsAreClickedWithTheMouseAndPlayGoesOn) {
  launch("main_menu");  // the video service comes from the menu
  steps(40);
  app_->prefs().set(keys::SelectMode, 1);
  app_->prefs().set(keys::SelectLevel, 1);
  app_->prefs().set(keys::TotalHealthBox, 0);
  app_->scenes().load("Mode1");
  steps(2);
  tap(SDL_SCANCODE_RETURN);
  app_->press("Canvas/InstructionPanel/OK");
  steps(2);
  auto click_at = [&](int x, int y) {
    send(click(x, y, true));
    send(click(x, y, false));
  };
  click_at(640, 600);  // the world: the mouse is taken for looking
  ASSERT_TRUE(game_->mouse_captured());
  fw::PlayerController::current()->hit_points = 50;
  tap(SDL_SCANCODE_H);
  steps(2);
  SceneObject* pop_up = app_->scenes().find_path("Canvas/HealthPopUp", true);
  ASSERT_TRUE(pop_up && pop_up->active_in_hierarchy());
  EXPECT_FALSE(game_->mouse_captured()) << "the pop-up's buttons need the pointer";

  click_at(505, 460);  // WATCH VIDEO
  SceneObject* video = app_->scenes().find_path("Services/VideoPanel", true);
  ASSERT_TRUE(video && video->active_in_hierarchy());
  steps(2);
  EXPECT_FALSE(game_->mouse_captured());
  click_at(640, 530);  // the video's CLOSE, before its end: no box
  EXPECT_FALSE(video->active_in_hierarchy());
  EXPECT_TRUE(pop_up->active_in_hierarchy());
  steps(2);
  EXPECT_FALSE(game_->mouse_captured());

  click_at(775, 460);  // CLOSE
  EXPECT_FALSE(pop_up->active_in_hierarchy());
  steps(2);
  EXPECT_TRUE(game_->mouse_captured()) << "play goes on with the mouse taken again";
}

}  // namespace
}  // namespace fl::testing
