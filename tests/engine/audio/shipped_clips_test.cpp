// A clip renamed or left out of the sound set only logs "missing sound" at play time; this walks
// every shipped scene and template for the clips it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/app_test.h"

namespace fl {
namespace {

void named_clips(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    if (j.value("type", "") == "AudioSource" && j.contains("clip")) out.push_back(j["clip"]);
    // Footsteps name the sound of a ground that does not say what it is.
    if (j.contains("footsteps") && j["footsteps"].is_string()) out.push_back(j["footsteps"]);
  }
  if (j.is_structured())
    for (const auto& child : j) named_clips(child, out);
}

using ShippedClipsTest = fl::testing::AppTest;

TEST_F(ShippedClipsTest, EveryClipTheShippedScenesNameIsThere) {
  std::vector<std::string> clips;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes"))
    if (entry.path().extension() == ".json") named_clips(nlohmann::json::parse(std::ifstream(entry.path())), clips);
  ASSERT_FALSE(clips.empty());
  for (const auto& clip : clips) EXPECT_GT(app->audio().clip_length(clip), 0) << clip;
}

}  // namespace
}  // namespace fl
