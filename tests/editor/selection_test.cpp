// The editor's selection (clicks, Shift-clicks, a box, what an edit took away, nested picks) and
// the tree's search.
#include "editor/selection.h"

#include <gtest/gtest.h>

#include "editor/tree_search.h"

namespace fl::editor {
namespace {

// Each case builds its own Selection, camera or tree, so the cases share no state. Within this
// first case the order of the calls matters, since each one acts on the selection the call before
// it left. The flag given to pick and take chooses between adding to that selection and replacing
// it.
TEST(Selection, ClicksShiftClicksAndBoxesMakeItTheLastPickedFirst) {
  Selection s;
  s.pick("A", false);
  s.pick("B", true);
  s.pick("C", true);
  EXPECT_EQ(s.primary(), "C");
  EXPECT_EQ(s.paths(), (std::vector<std::string>{"A", "B", "C"}));
  s.pick("B", true);  // Shift on a selected one takes it out
  EXPECT_EQ(s.paths(), (std::vector<std::string>{"A", "C"}));
  s.pick("D", false);
  EXPECT_EQ(s.paths(), (std::vector<std::string>{"D"}));
  // Unlike pick, an adding take leaves an already selected path alone: D keeps its first place and
  // is not listed twice, while E and F follow it.
  s.take({"E", "D", "F"}, true);
  EXPECT_EQ(s.paths(), (std::vector<std::string>{"D", "E", "F"}));
  s.take({"G"}, false);
  EXPECT_EQ(s.paths(), (std::vector<std::string>{"G"}));
  s.pick("", false);
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.primary(), "");
}

TEST(Selection, APickBelowAnotherGoesWithItsParent) {
  Selection s;
  // Wave01 begins with the letters of Wave0 yet is its sibling, so matching parents by a bare
  // prefix, without the slash, would lose it.
  s.take({"Level/Wave0/Soldier1", "Level/Wave0", "Level/Wave1/Soldier1", "Level/Wave01"}, false);
  EXPECT_EQ(s.outermost(), (std::vector<std::string>{"Level/Wave0", "Level/Wave1/Soldier1", "Level/Wave01"}));
}

TEST(Selection, ABoxHoldsWhatShowsInsideIt) {
  ViewCamera camera;  // at the origin looking along +z, 1280×720
  const std::vector<PlacedObject> objects = {
      {"ahead", {0, 0, 10}}, {"left", {-20, 0, 10}}, {"behind", {0, 0, -10}}, {"ahead up", {0, 1, 10}}};
  const float cx = 640, cy = 360;
  // The corners run from lower right to upper left, so the box must work whichever way it is
  // dragged. "ahead up" shows about 62 pixels above the centre (1 m up at 10 m), inside the 80
  // given.
  EXPECT_EQ(inside_box(camera, objects, cx + 50, cy + 50, cx - 50, cy - 80),
            (std::vector<std::string>{"ahead", "ahead up"}));
  EXPECT_EQ(inside_box(camera, objects, 0, 0, 1280, 720), (std::vector<std::string>{"ahead", "ahead up"}))
      << "20 m left at 10 m is out of a 60° view, and behind is never in";
}

TEST(TreeSearch, AnObjectShowsWhenItOrSomethingBelowItMatchesInAnyCase) {
  const Json tree = Json::parse(R"({"name": "Levels", "children": [
      {"name": "Level1", "children": [{"name": "Drum1"}, {"name": "Sandbags2"}]},
      {"name": "Level2", "children": [{"name": "Crate1"}]}]})");
  const Json& level1 = tree["children"][0];
  const Json& level2 = tree["children"][1];
  EXPECT_TRUE(shows_in_search(tree, "drum"));
  EXPECT_TRUE(shows_in_search(level1, "drum"));
  EXPECT_FALSE(matches_search(level1, "drum")) << "only the way to the match";
  EXPECT_FALSE(shows_in_search(level2, "drum"));
  EXPECT_TRUE(shows_in_search(level1["children"][0], "DRUM"));
  EXPECT_TRUE(shows_in_search(level2, ""));
}

}  // namespace
}  // namespace fl::editor
