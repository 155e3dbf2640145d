// The editor in a window: pick an object of a mission scene by clicking it, drag its arrow and
// then its ring, save with the key, and the saved scene has the object at its new place and turn;
// select several (Shift-click, a box), copy and paste them, add a piece, bring the selection into
// view; the panels leave most of the window to the view; closing with changes asks, and a file
// changed on disk is read again.
#include "editor/sdl/editor_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/app/application.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_library.h"
#include "engine/render/sdl/window.h"
#include "support/sdl/display.h"

namespace fl::editor {
namespace {

namespace fs = std::filesystem;

void push_mouse(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = static_cast<int>(x);
    e.motion.y = static_cast<int>(y);
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
  }
  SDL_PushEvent(&e);
}

void push_key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);  // what the panels read
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void click(float x, float y, bool shift = false) {
  SDL_SetModState(shift ? KMOD_LSHIFT : KMOD_NONE);
  push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
  push_mouse(SDL_MOUSEBUTTONUP, x, y);
}

// Mode1 copied into a folder of its own (templates still from the shipped scenes), open in a
// hidden editor window.
class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = testing::ensure_display(); !why.empty()) GTEST_SKIP() << why;
    fs::create_directories(dir);
    fs::copy_file(shipped / "Mode1.json", dir / "Mode1.json", fs::copy_options::overwrite_existing);
    library.add_folder(shipped);
    open();
  }
  void TearDown() override {
    editor.reset();
    SDL_SetModState(KMOD_NONE);
    fs::remove_all(dir);
  }
  void open() {
    editor.reset();
    try {
      editor.emplace(app, SceneDocument::open(library, "Mode1"), "Mode1", true);
    } catch (const WindowError& e) {
      GTEST_SKIP() << e.what();
    }
    editor->frame();
  }
  // The objects written in the file that show in the open middle of the view, clear of the panels.
  std::vector<std::pair<std::string, Vec3>> in_view(const std::string& under) {
    std::vector<std::pair<std::string, Vec3>> out;
    const Json* parent = editor->document().object(under);
    if (!parent || !parent->contains("children")) return out;
    for (auto& child : parent->at("children")) {
      const std::string path = join_path(under, child.value("name", ""));
      SceneObject* o = app.scenes().find_path(path, true);
      auto at = o ? to_screen(editor->camera(), o->transform.position()) : std::nullopt;
      if (at && at->x > 400 && at->x < 880 && at->y > 150 && at->y < 600) out.push_back({path, *at});
    }
    return out;
  }

  const fs::path shipped = fs::path(FIRELINE_SOURCE_DIR) / "scenes";
  const fs::path dir = fs::temp_directory_path() / ("fireline_editor_window_test_" + std::to_string(getpid()));
  SceneLibrary library{dir};
  Application app;
  std::optional<EditorWindow> editor;
};

TEST_F(EditorWindowTest, AClickedObjectDraggedAlongItsHandleIsSavedAtItsNewPlace) {
  const std::string target = "Map/Buildings/House2";  // in the open middle of the view, clear of the panels
  SceneObject* house = app.scenes().find_path(target, true);
  ASSERT_NE(house, nullptr);
  const Vec3 before = house->transform.local_position;
  auto at = to_screen(editor->camera(), house->transform.position());
  ASSERT_TRUE(at.has_value());

  push_mouse(SDL_MOUSEBUTTONDOWN, at->x, at->y);
  push_mouse(SDL_MOUSEBUTTONUP, at->x, at->y);
  editor->frame();
  ASSERT_EQ(editor->selected(), target);

  // Two handle lengths along the x handle move it that far along x, to the 1 m grid.
  const float length = handle_length(editor->camera(), *house);
  auto tip = to_screen(editor->camera(), house->transform.position() + Vec3{length, 0, 0});
  ASSERT_TRUE(tip.has_value());
  const float dx = tip->x - at->x, dy = tip->y - at->y;
  push_mouse(SDL_MOUSEBUTTONDOWN, tip->x, tip->y);
  push_mouse(SDL_MOUSEMOTION, tip->x + 2 * dx, tip->y + 2 * dy);
  push_mouse(SDL_MOUSEBUTTONUP, tip->x + 2 * dx, tip->y + 2 * dy);
  editor->frame();
  // Then 2 for the rings, and the vertical one dragged an eighth of the way round turns it 45 degrees.
  push_key(SDLK_2);
  editor->frame();
  house = app.scenes().find_path(target, true);
  ASSERT_NE(house, nullptr);
  const Json& placed = *editor->document().object(target);
  const Vec3 turned{0, placed.value("rotation", Json::array({0, 0, 0}))[1].get<float>() + 45, 0};
  const auto ring = handle_outline(editor->camera(), *house, HandleMode::rotate, 1, Vec3{0, turned.y - 45, 0});
  ASSERT_EQ(ring.size(), 49u);
  // From its point at 45 degrees, where no other ring crosses it, to its point at 90.
  push_mouse(SDL_MOUSEBUTTONDOWN, ring[6].x, ring[6].y);
  push_mouse(SDL_MOUSEMOTION, ring[9].x, ring[9].y);
  push_mouse(SDL_MOUSEMOTION, ring[12].x, ring[12].y);
  push_mouse(SDL_MOUSEBUTTONUP, ring[12].x, ring[12].y);
  editor->frame();
  push_key(SDLK_s, KMOD_LCTRL);
  editor->frame();
  EXPECT_EQ(editor->status(), "saved " + (dir / "Mode1.json").string());
  editor.reset();

  SceneObject* saved = nullptr;
  auto roots = library.build("Mode1");
  for (auto& r : roots)
    if (r->name == "Map") saved = r->find_child("Buildings/House2");
  ASSERT_NE(saved, nullptr);
  EXPECT_NEAR(saved->transform.local_position.x, std::round(before.x + 2 * length), 1e-4);
  EXPECT_NEAR(saved->transform.local_position.z, before.z, 1e-4);
  const Vec3 facing = saved->transform.local_rotation.rotate({0, 0, 1});
  const Vec3 expected = Quat::from_euler_degrees(turned).rotate({0, 0, 1});
  EXPECT_NEAR(facing.x, expected.x, 1e-4);
  EXPECT_NEAR(facing.z, expected.z, 1e-4);
}

TEST_F(EditorWindowTest, SeveralAreSelectedCopiedPastedAndBroughtIntoViewAndThePanelsLeaveTheViewFree) {
  float covered = 0;
  for (auto& [left, top, right, bottom] : editor->panels()) covered += (right - left) * (bottom - top);
  EXPECT_LT(covered / (1280.0f * 720.0f), 0.4f) << "the panels cover that much of the window";
  EXPECT_NE(editor->title().find("Mode1 ("), std::string::npos) << editor->title();

  auto buildings = in_view("Map/Buildings");
  ASSERT_GE(buildings.size(), 2u);
  const auto& [first, first_at] = buildings[0];
  const auto& [second, second_at] = buildings[1];
  click(first_at.x, first_at.y);
  editor->frame();
  click(second_at.x, second_at.y, true);
  editor->frame();
  EXPECT_EQ(editor->selection().paths(), (std::vector<std::string>{first, second}));
  EXPECT_EQ(editor->selected(), second);

  // Pasted at the root of the level shown, not beside the originals, and selected.
  push_key(SDLK_c, KMOD_LCTRL);
  push_key(SDLK_v, KMOD_LCTRL);
  editor->frame();
  ASSERT_EQ(editor->selection().paths().size(), 2u);
  for (auto& path : editor->selection().paths()) EXPECT_EQ(parent_path(path), "LevelContent/Level1Content") << path;
  EXPECT_NE(editor->title().find("Mode1 * ("), std::string::npos) << editor->title();

  // A drum added with a soldier selected stands at the level's root, not in the soldier's wave.
  editor->show_level("LevelContent/Level1Content");
  click(0, 0);  // nothing: a click on the empty corner clears the selection
  const Json* wave = editor->document().object("LevelContent/Level1Content/Wave0");
  ASSERT_TRUE(wave && wave->contains("children"));
  const std::string soldier = join_path("LevelContent/Level1Content/Wave0", wave->at("children")[0].value("name", ""));
  editor->frame();
  editor->add_object(*find_object_template("drum"));
  editor->frame();
  EXPECT_EQ(parent_path(editor->selected()), "LevelContent/Level1Content") << editor->selected() << " near " << soldier;

  // A box over the view's middle takes what stands there.
  SDL_SetModState(KMOD_NONE);
  push_mouse(SDL_MOUSEBUTTONDOWN, first_at.x - 30, first_at.y - 30);
  push_mouse(SDL_MOUSEMOTION, first_at.x + 30, first_at.y + 30);
  push_mouse(SDL_MOUSEBUTTONUP, first_at.x + 30, first_at.y + 30);
  editor->frame();
  EXPECT_TRUE(editor->selection().contains(first));

  // F brings the selection to the middle of the view.
  click(second_at.x, second_at.y);
  editor->frame();
  push_key(SDLK_f);
  editor->frame();
  SceneObject* o = app.scenes().find_path(second, true);
  ASSERT_NE(o, nullptr);
  auto centred = to_screen(editor->camera(), o->transform.position());
  ASSERT_TRUE(centred.has_value());
  EXPECT_NEAR(centred->x, 640, 20);
  EXPECT_NEAR(centred->y, 360, 20);
}

TEST_F(EditorWindowTest, ClosingWithChangesAsksAndAFileChangedOnDiskIsReadAgain) {
  auto changed_elsewhere = [&](const Vec3& place) {
    auto other = SceneDocument::open(library, "Mode1");
    other.set_position("Map/Buildings/House2", place);
    other.save();
    fs::last_write_time(dir / "Mode1.json", fs::last_write_time(dir / "Mode1.json") + std::chrono::seconds(5));
  };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) editor->frame();
  };
  // Nothing changed here: read again without a question.
  changed_elsewhere({11, 0, 11});
  frames(32);
  EXPECT_EQ(editor->question(), "");
  EXPECT_EQ(editor->document().object("Map/Buildings/House2")->at("position"), Json::parse("[11, 0, 11]"));
  EXPECT_NE(editor->status().find("changed outside the editor"), std::string::npos) << editor->status();

  // Changed here too: asked first, and the changes here stay until the answer.
  click(0, 0);
  auto buildings = in_view("Map/Buildings");
  ASSERT_FALSE(buildings.empty());
  click(buildings[0].second.x, buildings[0].second.y);
  push_key(SDLK_RIGHT);
  editor->frame();
  ASSERT_TRUE(editor->document().modified());
  changed_elsewhere({12, 0, 12});
  frames(32);
  EXPECT_NE(editor->question().find("was changed outside the editor"), std::string::npos) << editor->question();
  EXPECT_TRUE(editor->document().modified());
  push_key(SDLK_ESCAPE);
  frames(2);
  push_key(SDLK_ESCAPE, KMOD_NONE, SDL_KEYUP);
  EXPECT_EQ(editor->question(), "") << "Escape keeps what is here";
  EXPECT_TRUE(editor->document().modified());

  // Closing asks while there are unsaved changes; the window stays.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(editor->frame());
  EXPECT_NE(editor->question().find("Save the changes to Mode1"), std::string::npos) << editor->question();
  push_key(SDLK_ESCAPE);
  frames(2);
  push_key(SDLK_ESCAPE, KMOD_NONE, SDL_KEYUP);
  EXPECT_EQ(editor->question(), "");
  EXPECT_TRUE(editor->frame());
}

}  // namespace
}  // namespace fl::editor
