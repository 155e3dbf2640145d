// The editor in a window: pick an object of a mission scene by clicking it, drag its arrow and
// then its ring, save with the key, and the saved scene has the object at its new place and turn.
#include "editor/sdl/editor_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

void push_key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

TEST(EditorWindowTest, AClickedObjectDraggedAlongItsHandleIsSavedAtItsNewPlace) {
  if (std::string why = testing::ensure_display(); !why.empty()) GTEST_SKIP() << why;
  const fs::path shipped = fs::path(FIRELINE_SOURCE_DIR) / "scenes";
  const fs::path dir = fs::temp_directory_path() / ("fireline_editor_window_test_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(shipped / "Mode1.json", dir / "Mode1.json", fs::copy_options::overwrite_existing);
  SceneLibrary library(dir);
  library.add_folder(shipped);

  const std::string target = "Map/Buildings/House2";  // in the open middle of the view, clear of the panels
  Application app;
  std::optional<EditorWindow> editor;
  try {
    editor.emplace(app, SceneDocument::open(library, "Mode1"), "Mode1", true);
  } catch (const WindowError& e) {
    GTEST_SKIP() << e.what();
  }
  editor->frame();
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
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fl::editor
