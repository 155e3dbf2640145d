/*
 * Checks how SceneLibrary turns scene JSON into objects and how it refuses input it cannot use.
 * Scenes reach the library as text through add_inline or as files in the folder given to its
 * constructor; build() then returns the root objects or throws SceneError. The refusal tests look
 * for a part of the error's text, so rewording a message in the engine breaks them. Tests that
 * need files of their own write them to a temporary folder and remove it at the end, while the
 * others use the scenes folder of the source tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/scene_library.h"
#include "engine/ui/widgets.h"
#include "support/app_test.h"

namespace fl {
namespace {

// A row of the table below. Its pointers refer to string literals, which live as long as the
// program, so gtest may copy rows freely.
struct BrokenScene {
  const char* what;
  const char* json;
  const char* message;  // a part the error must contain
};

class BrokenSceneTest : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(BrokenSceneTest, IsRefusedWithWhereAndWhat) {
  SceneLibrary library(std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes");
  library.add_inline("broken", GetParam().json);
  try {
    // FAIL() is reached only when build() returns. An exception that is not a SceneError passes
    // the catch and fails the test too.
    library.build("broken");
    FAIL() << "accepted: " << GetParam().what;
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Each row runs as a test of its own. The limits are probed close to where they lie: layer 32 is
// one past the highest allowed, 1e39 fits a double but not a float (about 3.4e38 at most), and
// 18446744073709551615 is 2^64 - 1, too big for a signed 64-bit integer. The columns count from 1
// and point at the last character of the number, so 1e400, which fills columns 41 to 45, is
// reported at 45. Nested objects are named by their path, as in "A/B".
INSTANTIATE_TEST_SUITE_P(
    SceneFiles, BrokenSceneTest,
    ::testing::Values(
        BrokenScene{"bad json", R"({"objects": [)", "inline scene \"broken\": not valid JSON"},
        BrokenScene{"no objects", R"({"things": []})", "expected {\"objects\": [ ... ]}"},
        BrokenScene{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                    "object \"A\": unknown component \"Nope\""},
        BrokenScene{"unknown field",
                    R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Text", "txt": "x"}]}]}]})",
                    "object \"A/B\": component Text: unknown field \"txt\""},
        BrokenScene{"wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Text", "font_size": "big"}]}]})",
                    "component Text: field \"font_size\": expected an integer"},
        BrokenScene{"dangling reference",
                    R"({"objects": [{"name": "A", "components": [{"type": "Button", "on_press": [{"target": "Gone", "component": "Text", "operation": "x"}]}]}]})",
                    "field \"on_press\": expected an object path, \"Gone\" names no object"},
        BrokenScene{"reference to the wrong component",
                    R"({"objects": [{"name": "S", "components": [{"type": "SoundManager", "clickSound": "S"}]}]})",
                    "expected an object with AudioSource (\"S\" has none)"},
        BrokenScene{"missing template", R"({"objects": [{"name": "A", "template": "templates/none.json"}]})",
                    "object \"A\": template \"templates/none.json\" is missing"},
        BrokenScene{"template outside the scenes folder", R"({"objects": [{"name": "A", "template": "../tests/e2e/demo.script"}]})",
                    "template \"../tests/e2e/demo.script\" is not a path inside the scenes folder"},
        BrokenScene{"template at an absolute path", R"({"objects": [{"name": "A", "template": "/etc/passwd"}]})",
                    "template \"/etc/passwd\" is not a path inside the scenes folder"},
        BrokenScene{"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})",
                    "field \"layer\": expected an integer from 0 to 31"},
        BrokenScene{"unknown object key", R"({"objects": [{"name": "A", "colour": 3}]})", "unknown key \"colour\""},
        BrokenScene{"button calling an unknown operation",
                    R"({"objects": [{"name": "A", "components": [{"type": "Text"}, {"type": "Button", "on_press": [{"target": "A", "component": "Text", "operation": "x"}]}]}]})",
                    "object \"A\": component Button: on_press: Text has no operation \"x\""},
        BrokenScene{"number beyond a double", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
                    "inline scene \"broken\": not valid JSON at line 1, column 45: number overflow parsing '1e400'"},
        BrokenScene{"ten bytes of number", "888e8888", "not valid JSON at line 1, column 8: number overflow parsing '888e8888'"},
        BrokenScene{"position beyond a float", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
                    "object \"A\": field \"position\": expected a vector [x, y, z] of numbers within a float's range"},
        BrokenScene{"field beyond a float", R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "pitch": -1e300}]}]})",
                    "field \"pitch\": expected a number within a float's range"},
        BrokenScene{"integer beyond 64 bits",
                    R"({"objects": [{"name": "A", "components": [{"type": "Text", "font_size": 18446744073709551615}]}]})",
                    "field \"font_size\": expected an integer within 64 bits"},
        BrokenScene{"button argument of the wrong kind",
                    R"({"objects": [{"name": "A", "components": [{"type": "Button", "on_press": [{"target": "A", "component": "Button", "operation": "press", "arg": 1}]}]}]})",
                    "Button.press takes no argument, the button gives an integer"}));

TEST(SceneFile, BuildsTreeWithTransformsReferencesAndTemplateOverrides) {
  auto dir = std::filesystem::temp_directory_path() / "fireline_scene_test";
  std::filesystem::create_directories(dir / "templates");
  // The unnamed stream closes at the end of the statement, so the template is completely written
  // before the library reads it.
  std::ofstream(dir / "templates" / "label.json")
      << R"({"name": "Label", "components": [{"type": "Text", "text": "default"}],
            "children": [{"name": "Shadow", "components": [{"type": "Text", "text": "s"}, {"type": "Button"}]}]})";
  SceneLibrary library(dir);
  // The override is keyed by child path, then component, then field, and changes only the text of
  // Shadow. The button's target starts from its own object: from Press, ".." leads to Root, and
  // Title/Shadow goes down from there. Shadow has a Button in the template, which gives "press"
  // something to act on.
  library.add_inline("s", R"({"objects": [
    {"name": "Root", "position": [1, 2, 3], "tag": "Player", "layer": 11, "children": [
      {"template": "templates/label.json", "name": "Title", "override": {"Shadow": {"Text": {"text": "t"}}}},
      {"name": "Press", "components": [{"type": "Button", "on_press": [
        {"target": "../Title/Shadow", "component": "Button", "operation": "press"}]}]}
    ]}]})");
  auto roots = library.build("s");
  // An ASSERT, since roots[0] below must not be read from an empty list; the check on on_press
  // further down does the same job.
  ASSERT_EQ(roots.size(), 1u);
  SceneObject& root = *roots[0];
  EXPECT_EQ(root.transform.local_position, (Vec3{1, 2, 3}));
  EXPECT_EQ(root.tag, "Player");
  EXPECT_EQ(root.layer, 11);
  // The name given beside "template" replaces the template's own, so Label is found as Title, and
  // its text, which no override mentions, stays "default".
  EXPECT_EQ(root.find_child("Title")->get_component<Text>()->text, "default");
  EXPECT_EQ(root.find_child("Title/Shadow")->get_component<Text>()->text, "t");
  auto* button = root.find_child("Press")->get_component<Button>();
  ASSERT_EQ(button->on_press.size(), 1u);
  // Compares addresses: the reference must lead to the very object inside this tree, not to
  // another one built from the same template.
  EXPECT_EQ(button->on_press[0].target.get(), root.find_child("Title/Shadow"));
  std::filesystem::remove_all(dir);
}

TEST(SceneFile, ANameThatLeavesTheScenesFolderIsRefused) {
  const auto dir = std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes";
  SceneLibrary library(dir);
  const std::string outside = (dir.parent_path() / "tests" / "scenes_outside").string();
  // The first two names would lead to the existing scene Mode1 if the path were resolved, so they
  // show that the form of the name is refused, not a missing file. The absolute ones matter
  // because joining a folder with an absolute path in std::filesystem drops the folder.
  for (const std::string& name : std::vector<std::string>{"../scenes/Mode1", "templates/../Mode1", outside, "/etc/passwd", "..", ""}) {
    EXPECT_FALSE(library.exists(name)) << name;
    try {
      library.build(name);
      // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining names are still tried.
      ADD_FAILURE() << "built \"" << name << "\"";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("without folders"), std::string::npos) << e.what();
    }
  }
  // Shows that the library does find the scene under its plain name, so the refusals above do not
  // come from an empty or wrong folder.
  EXPECT_TRUE(library.exists("Mode1"));
}

// A scene nested 12,000 deep, and one of 65 MiB: each refused with its file and what is wrong,
// before anything is built from it.
TEST(SceneFile, AFileTooDeepOrTooLargeIsRefusedNamingIt) {
  const auto dir = std::filesystem::temp_directory_path() / "fireline_scene_limits";
  std::filesystem::create_directories(dir);
  std::string deep = R"({"objects": [)";
  // Each round adds 27 characters and two levels, an object and an array. The opening text has 13
  // characters and two levels, so after 127 rounds the depth is 256 at column 13 + 127 * 27 =
  // 3442, and the next brace, at column 3443, goes too deep. Changing this text moves the expected
  // column. Nothing is ever closed, but the depth error comes long before the end.
  for (int i = 0; i < 12000; ++i) deep += R"({"name": "a", "children": [)";
  std::ofstream(dir / "deep.json") << deep;
  std::ofstream(dir / "big.json") << R"({"objects": [])";
  // Growing the file fills it with zero bytes up to 65 MiB, one more than the limit, without
  // building that much text in memory. The result is not valid JSON either, so the expected
  // message also shows that size is judged before content.
  std::filesystem::resize_file(dir / "big.json", (std::uintmax_t{65} << 20));
  SceneLibrary library(dir);
  for (auto [name, message] : {std::pair{"deep", "deep.json: nested more than 256 deep at line 1, column 3443"},
                               std::pair{"big", "big.json: over 64 MiB, more than a scene file may hold"}}) {
    try {
      library.build(name);
      ADD_FAILURE() << "built " << name;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(SceneFile, EveryShippedSceneBuilds) {
  SceneLibrary library(std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes");
  // Goes through whatever names the library lists, so no scene has to be named here; EXPECT lets
  // one broken scene be reported without hiding the next.
  for (auto& name : library.scene_names()) EXPECT_NO_THROW(library.build(name)) << name;
}

}  // namespace
}  // namespace fl
