/*
 * Checks which events reach the second analytics service when a level is picked and when it ends.
 * Two inline scenes supply the menu and the result screen; one test calls level_select directly,
 * the other loads level_end after setting the level number and the outcome. The recorded events
 * are then read back and compared as a list of names.
 */
#include <gtest/gtest.h>

#include "game/frontend/level_selection.h"
#include "game/mission/level_handling.h"
#include "game/state/keys.h"
#include "sdk/analytics/analytics.h"
#include "services_fixture.h"

namespace {

using n_level_handeling::level_handeling;

// The level events reach the second analytics service with exactly these names.
class LevelEventsTest : public services_testing::ServicesTest {
 protected:
  // Both scenes hold bare objects for the paths that the components name. level_selection is
  // disabled in the scene, and the test calls its method directly.
  LevelEventsTest() {
    scene("main_menu", std::string(R"({"objects": [)") + services_testing::kAdsObject + R"(,
      {"name": "GameObject", "components": [{"type": "level_selection", "enabled": false, "loading": "Loading",
        "bundle": ["Page"], "prev_btn": "Prev", "next_btn": "Next"}]},
      {"name": "Loading", "active": false}, {"name": "Page"},
      {"name": "Prev", "components": [{"type": "Button"}]}, {"name": "Next", "components": [{"type": "Button"}]}]})");
    scene("level_end", R"({"objects": [{"name": "Result", "components": [{"type": "level_end",
        "level_complete": "Complete", "level_fail": "Fail", "total_cash": "Texts/cash", "score_text": "Texts",
        "double_cash": "Texts", "t_head_shot": "Texts/a", "t_soldiers": "Texts/b", "t_levelScore": "Texts/c",
        "t_totalLevelScore": "Texts/d"}]},
      {"name": "Complete", "active": false}, {"name": "Fail", "active": false},
      {"name": "Texts", "children": [{"name": "cash", "components": [{"type": "Text"}]},
        {"name": "a", "components": [{"type": "Text"}]}, {"name": "b", "components": [{"type": "Text"}]},
        {"name": "c", "components": [{"type": "Text"}]}, {"name": "d", "components": [{"type": "Text"}]}]}]})");
  }
  // Keeps the order of sending and leaves out the login event, which is not about a level.
  // Comparing the full list also catches an event sent twice.
  std::vector<std::string> second_service_events() {
    std::vector<std::string> names;
    for (auto& e : fl::sdk::analytics_events())
      if (e.service == fl::sdk::VisitAnalytics::kService && e.name != fl::sdk::VisitAnalytics::kLoginEvent)
        names.push_back(e.name);
    return names;
  }
};

TEST_F(LevelEventsTest, PickingLevel12SendsItsSelectedEvent) {
  start("main_menu");
  get<level_selection>("GameObject").level_select(12);
  EXPECT_EQ(second_service_events(), (std::vector<std::string>{"Level 12 Selected"}));
}

TEST_F(LevelEventsTest, ACompletedLevel3SendsItsCompletedEventOnceAndAFailureNothing) {
  start("main_menu");
  prefs().set(keys::SelectLevel, 3);
  // The outcome is a static member, so it is set before level_end loads and keeps its value across
  // scene loads until it is changed.
  level_handeling::is_complete = true;
  load("level_end");
  run_frames(2);
  EXPECT_EQ(second_service_events(), (std::vector<std::string>{"Level 3 Completed"}));

  level_handeling::is_complete = false;
  load("level_end");
  run_frames(2);
  // The list still holds the event of the first load, so a size of 1 means that the failed level
  // added nothing.
  EXPECT_EQ(second_service_events().size(), 1u);
}

}  // namespace
