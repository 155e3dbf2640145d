// The soldiers of every level wear a mix of the three variants, each the same on every run.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

class SoldierLooks : public fl::testing::AppTest {};

TEST_F(SoldierLooks, EveryLevelMixesTheVariantsTheSameWayEachRun) {
  const std::string content = "LevelContent/";
  for (int mode : {1, 2}) {
    std::string scene = "Mode" + std::to_string(mode);
    std::map<std::string, std::string> first_run;  // model by soldier
    for (int run = 0; run < 2; ++run) {
      prefs().set(keys::SelectMode, mode);
      prefs().set(keys::SelectLevel, 1);
      start(scene);
      std::map<std::string, std::set<std::string>> looks;  // by level, every wave whether on or not
      // A lambda cannot call itself by name, so the walk is handed itself as its first argument
      // and recurses through that. It goes on into the children even when the object itself does
      // not match.
      auto walk = [&](auto& self, const fl::SceneObject& o) -> void {
        std::string path = o.path();
        auto* mr = o.get_component<fl::MeshRenderer>();
        if (mr && mr->model.rfind("people/soldier", 0) == 0 && path.rfind(content, 0) == 0) {
          // The key is the path up to the first slash after the prefix, so "LevelContent/A/B/C"
          // counts under "LevelContent/A".
          looks[path.substr(0, path.find('/', content.size()))].insert(mr->model);
          // The second run looks each soldier up by path. One that the first run did not have
          // comes back as an empty string and fails the comparison.
          if (run == 0) first_run[path] = mr->model;
          else EXPECT_EQ(first_run[path], mr->model) << path;
        }
        for (auto& child : o.children()) self(self, *child);
      };
      for (auto& root : app->scenes().roots()) walk(walk, *root);
      std::set<std::string> all;
      for (auto& [level, models] : looks) {
        EXPECT_GE(models.size(), 2u) << scene << ": " << level;
        all.insert(models.begin(), models.end());
      }
      EXPECT_EQ(all.size(), 3u) << scene;
    }
    EXPECT_GE(first_run.size(), 50u) << scene;
  }
}

}  // namespace
