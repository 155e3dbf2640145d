/*
 * Each test gets its own Application, so scenes, preferences and log lines do not carry over.
 * Scenes are added by name first, start() picks one, and frames are then stepped before objects
 * are looked up by path and checked.
 */
#pragma once
// Fixture for tests that run the game: an Application with an in-memory store and silent audio,
// scenes from scenes/, tests/scenes/ or inline JSON, stepped frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/core/component.h"
#include "engine/data/scene_manager.h"
#include "engine/data/scene_library.h"
#include "engine/ui/widgets.h"

namespace fl::testing {

class AppTest : public ::testing::Test {
 protected:
  // Built in the constructor, so a derived fixture can add and start scenes in its own
  // constructor.
  AppTest() : app(std::make_unique<Application>()) {
    app->scenes().library().add_folder(std::filesystem::path(FIRELINE_SOURCE_DIR) / "tests" / "scenes");
  }

  void add_scene(const std::string& name, const std::string& json) { app->scenes().library().add_inline(name, json); }
  void start(const std::string& scene) { app->start(scene); }
  void run_frames(int n) { app->run_frames(n); }
  void run_for(double seconds) { app->run_for(seconds); }
  // A failed ASSERT returns from this helper only; the calling test is marked failed but runs on.
  void press(const std::string& path) {
    std::string why = app->press(path);
    ASSERT_EQ(why, "") << "press " << path;
  }
  SceneObject* object(const std::string& path) { return app->scenes().find_path(path, true); }
  template <typename T>
  T& get(const std::string& path) {
    SceneObject* o = object(path);
    if (!o) throw std::runtime_error("no object " + path);
    T* c = o->get_component<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  std::string text(const std::string& path) { return get<Text>(path).text; }
  // A missing object counts as inactive, so a mistyped path also gives false.
  bool active(const std::string& path) {
    SceneObject* o = object(path);
    return o && o->active_in_hierarchy();
  }
  PreferenceStore& prefs() { return app->prefs(); }

  std::unique_ptr<Application> app;
};

}  // namespace fl::testing
