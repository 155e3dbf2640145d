/*
 * Edits the waves of a level through a SceneDocument and reads them back with level_waves after
 * the changes. A wave is spread over two places, the wave object under LevelContent and the
 * level's own list and thresholds, and the edits must keep these in step. Every successful edit is
 * a single undo step, which the test relies on when it walks back to an unmodified document.
 */
#include "editor/level_waves.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/scene_library.h"

namespace fl::editor {
namespace {

TEST(LevelWavesTest, ThresholdsAndSoldiersOfAWaveAreEditedAsData) {
  SceneLibrary library(std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes");
  auto doc = SceneDocument::open(library, "Mode1");
  const std::string level = "Levels/Level1";
  const std::string wave0 = "LevelContent/Level1Content/Wave0", wave1 = "LevelContent/Level1Content/Wave1";

  auto waves = level_waves(doc, level);
  ASSERT_EQ(waves.size(), 2u);
  EXPECT_EQ(waves[1].path, wave1);
  EXPECT_EQ(waves[1].threshold, 4);
  EXPECT_EQ(waves[0].soldiers.front(), wave0 + "/Soldier1");

  set_wave_threshold(doc, level, 1, 2);
  // A soldier taking a name its new wave already uses is renamed.
  EXPECT_EQ(move_to_wave(doc, wave0 + "/Soldier1", level, 1), wave1 + "/Soldier4");
  waves = level_waves(doc, level);
  EXPECT_EQ(waves[1].threshold, 2);
  EXPECT_EQ(waves[0].soldiers.size(), 2u);
  EXPECT_EQ(waves[1].soldiers.back(), wave1 + "/Soldier4");

  // Waves count from 0, so with two waves index 2 is the first one out of range.
  EXPECT_THROW(set_wave_threshold(doc, level, 2, 1), SceneError);
  // A wave object is not a level, and asking for its waves is an error rather than an empty list.
  EXPECT_THROW(level_waves(doc, wave0), SceneError);
  EXPECT_EQ(soldiers_to_kill(doc, level), 6);

  // A new wave is one edit: the wave object, its place in the level's list and its threshold.
  EXPECT_EQ(add_wave(doc, level), "LevelContent/Level1Content/Wave2");
  waves = level_waves(doc, level);
  ASSERT_EQ(waves.size(), 3u);
  EXPECT_EQ(waves[2].threshold, 0);
  EXPECT_TRUE(waves[2].soldiers.empty());
  // The fallback of true makes this fail if the key is missing: a new wave has to be switched off
  // explicitly.
  EXPECT_EQ(doc.object(waves[2].path)->value("active", true), false);
  doc.undo();
  EXPECT_EQ(level_waves(doc, level).size(), 2u);
  EXPECT_EQ(doc.object("LevelContent/Level1Content/Wave2"), nullptr);

  // The added wave is already undone, so these two steps take back the move and then the
  // threshold. The refused threshold edit must have left no step of its own, or the document would
  // still be modified.
  doc.undo();
  doc.undo();
  EXPECT_FALSE(doc.modified());
  EXPECT_EQ(level_of_content("LevelContent/Level3Content"), "Levels/Level3");
}

}  // namespace
}  // namespace fl::editor
