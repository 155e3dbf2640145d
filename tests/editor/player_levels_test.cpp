// Levels of the player's own: what `fireline edit NAME|PATH` opens or makes, the editor's only
// two folders, and a new level cut from the village mission that the game loads.
#include "editor/player_levels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/data/scene_library.h"

namespace fl::editor {
namespace {

namespace fs = std::filesystem;

// Runs find_or_make_level and first_level_only against real files: the shipped scenes and a levels
// folder below the temporary directory. One library searches both folders, so a level made by a
// test can be built by name straight away. The constructor adds the levels folder before it exists
// on disk, each test puts there what it needs, and the destructor removes the whole tree.
class PlayerLevelsTest : public ::testing::Test {
 protected:
  PlayerLevelsTest() { library.add_folder(levels); }
  ~PlayerLevelsTest() override { fs::remove_all(data); }

  const fs::path shipped = fs::path(FIRELINE_SOURCE_DIR) / "scenes";
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path data = fs::temp_directory_path() / ("fireline_player_levels_" + std::to_string(getpid()));
  const fs::path levels = data / "levels";
  SceneLibrary library{shipped};
};

TEST_F(PlayerLevelsTest, ANewLevelIsTheVillagesFirstLevelAloneAndLoads) {
  const Json level = first_level_only(SceneDocument::open(library, kNewLevelMission).json());
  const std::string text = level.dump();
  // Searching the dumped text also catches a path to the second level left in some field, which
  // would point at an object that was cut.
  EXPECT_EQ(text.find("Levels/Level2"), std::string::npos);
  EXPECT_EQ(text.find("LevelContent/Level2Content"), std::string::npos);
  EXPECT_NE(text.find("Levels/Level1"), std::string::npos);
  EXPECT_NO_THROW(library.build_document(nlohmann::json(level), "the new level"));
}

TEST_F(PlayerLevelsTest, NamesAndPathsOpenTheRightFileAndANewNameMakesALevel) {
  // This call has to come first: it writes the file that the first three cases below expect to
  // find, with made false.
  const LevelFile made = find_or_make_level(library, levels, "my_level");
  EXPECT_TRUE(made.made);
  EXPECT_EQ(made.file, levels / "my_level.json");
  EXPECT_NO_THROW(library.build("my_level")) << "the game plays it by name";
  struct Case {
    std::string given, scene;
    fs::path file;
  };
  const Case cases[] = {
      {"my_level.json", "my_level", levels / "my_level.json"},  // not my_level.json.json
      {"my_level", "my_level", levels / "my_level.json"},
      {(levels / "my_level.json").string(), "my_level", levels / "my_level.json"},
      {"Mode1", "Mode1", shipped / "Mode1.json"},
      {(shipped / "Mode2.json").string(), "Mode2", shipped / "Mode2.json"},
  };
  for (const Case& c : cases) {
    const LevelFile found = find_or_make_level(library, levels, c.given);
    EXPECT_FALSE(found.made) << c.given;
    EXPECT_EQ(found.scene, c.scene) << c.given;
    // Both sides are resolved first, so two spellings of one file compare equal, as when the
    // temporary directory is reached through a link.
    EXPECT_EQ(fs::weakly_canonical(found.file), fs::weakly_canonical(c.file)) << c.given;
  }
}

TEST_F(PlayerLevelsTest, PathsOutsideBothFoldersAndBadNamesAreRefused) {
  // These two files exist, so their refusal must come from where they lie or what they are called,
  // not from their absence.
  fs::create_directories(levels / "deeper");
  std::ofstream(levels / "deeper" / "x.json") << R"({"objects": []})";
  fs::copy_file(shipped / "main_menu.json", levels / "main_menu.json");
  struct Case {
    std::string given, says;
  };
  // The path through ".." starts with the levels folder as text but resolves to prefs.json beside
  // it, so comparing prefixes alone would let it in.
  const Case cases[] = {
      {(shipped / ".." / ".." / "X.json").string(), "is outside the scenes folder"},
      {"/tmp/elsewhere.json", "is outside the scenes folder"},
      {(levels / ".." / "prefs.json").string(), "is outside the scenes folder"},
      {(levels / "deeper" / "x.json").string(), "not below it"},
      {(levels / "main_menu.json").string(), "has the name of a scene the game ships"},
      {(levels / "missing.json").string(), "no scene file"},
      {"", "names no scene"},
  };
  for (const Case& c : cases) {
    try {
      find_or_make_level(library, levels, c.given);
      ADD_FAILURE() << "accepted " << c.given;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.given << ": " << e.what();
    }
  }
  EXPECT_FALSE(fs::exists(data / "X.json"));
}

TEST_F(PlayerLevelsTest, ALevelThatCannotBeWrittenSaysWhy) {
  fs::create_directories(data);
  // A plain file under the folder's name makes writing below it fail even for root, whom read-only
  // permissions would not stop.
  std::ofstream(data / "levels") << "a file where the folder should be";
  try {
    find_or_make_level(library, levels, "my_level");
    ADD_FAILURE() << "made a level in a file";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write the new level " + (levels / "my_level.json").string()),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace fl::editor
