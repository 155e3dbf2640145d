// The scene files that docs/engine.md shows load and run as written.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/app_test.h"

namespace {

// Pulls the text of each fenced json block out of a document, then registers it as a scene of its
// own, starts it and runs it for five frames. A block is matched only if it holds no backtick
// before its closing fence.
std::vector<std::string> json_blocks(const std::string& doc) {
  std::ifstream in(std::string(FIRELINE_SOURCE_DIR) + "/" + doc);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> blocks;
  const std::string s = text.str();
  static const std::regex block("```json\n([^`]*)```");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), block); it != std::sregex_iterator(); ++it)
    blocks.push_back((*it)[1]);
  return blocks;
}

class DocExamples : public fl::testing::AppTest {};

TEST_F(DocExamples, TheEngineNotesSceneFilesLoadAndRun) {
  auto blocks = json_blocks("docs/engine.md");
  // A document that cannot be read yields no blocks, and the loop below would then pass without
  // testing anything.
  ASSERT_FALSE(blocks.empty());
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(blocks[i]);
    std::string name = "engine_md_" + std::to_string(i);
    add_scene(name, blocks[i]);
    EXPECT_NO_THROW({
      start(name);
      run_frames(5);
    });
  }
}

}  // namespace
