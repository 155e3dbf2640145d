/*
 * Feeds deliberately incomplete menu scenes to the loader and checks that each is refused with a
 * message naming the field at fault. Every case supplies one faulty object, which the test body
 * joins to a shared, valid panel before starting the scene. The load must throw fl::SceneError,
 * and its text must contain the complaint of the case.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/scene_library.h"
#include "support/app_test.h"

namespace frontend_test {
namespace {

struct BrokenCase {
  const char* label;
  const char* objects;  // the scene's object list
  const char* complaint;
};

class BrokenMenuScene : public fl::testing::AppTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenMenuScene, IsRefusedOnLoadNamingTheField) {
  // P holds a button B and a text T, so a case can refer to P, P/B and P/T as targets that exist.
  // The fragment goes behind the trailing comma and the closing brackets follow it, so it has to
  // be a complete JSON object.
  add_scene("broken", std::string(R"({"objects": [{"name": "P", "children": [{"name": "B", "components": [{"type": "Button"}]},
                                                        {"name": "T", "components": [{"type": "Text"}]}]}, )") +
                          GetParam().objects + "]}");
  try {
    start("broken");
    // Reached only if nothing was thrown. With GoogleTest's default settings FAIL() returns from
    // the test, so the handler below does not catch it.
    FAIL() << "the scene loaded";
  } catch (const fl::SceneError& e) {
    // A substring match leaves the loader free to put other text around the complaint.
    EXPECT_NE(std::string(e.what()).find(GetParam().complaint), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenMenuScene,
    ::testing::Values(
        BrokenCase{"LevelListWithoutLoadingScreen",
                   R"({"name": "L", "components": [{"type": "level_selection", "bundle": ["P"], "prev_btn": "P/B", "next_btn": "P/B"}]})",
                   "loading: must be set in the scene"},
        BrokenCase{"LevelListWithoutPages",
                   R"({"name": "L", "components": [{"type": "level_selection", "loading": "P", "prev_btn": "P/B", "next_btn": "P/B"}]})",
                   "bundle: needs at least one page"},
        BrokenCase{"ItemShopWithMoreLabelsThanPrices",
                   R"({"name": "S", "components": [{"type": "item_selection", "items": ["P"], "GunSeleted": ["P"],
                       "GunSpecification": ["P"], "select": "P", "next_panel": "P", "buyBtn": "P", "not_enough_cash": "P",
                       "title_text": "P/T", "item_val": [0], "GunText": ["P/T", "P/T"]}]})",
                   "item_val: 1 prices for 2 labels"},
        BrokenCase{"GunShopWithThreeGuns",
                   R"({"name": "G", "components": [{"type": "gun_selection", "buy_btn": ["P", "P", "P"], "equi": ["P", "P", "P"],
                       "not_enough_cash": "P", "total_cash": "P/T"}]})",
                   "buy_btn and equi: one entry for each of the 5 guns"},
        BrokenCase{"MenuWithoutItsPanels", R"({"name": "M", "components": [{"type": "main_UI"}]})", "must be set in the scene"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace frontend_test
