/*
 * Checks where analytics events end up: in memory, in a JSON-lines file when there is a data
 * directory, or nowhere when a service is not started or is switched off. Each fixture test first
 * calls run() to build the application, then logs through the services' static functions and reads
 * back the memory list, the file or the log. The key checks at the end need no application.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "sdk/analytics/analytics.h"

namespace fl::sdk {
namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    // The process id keeps test programs running side by side apart; clearing the directory first
    // removes what an earlier process with the same id may have left.
    dir = std::filesystem::temp_directory_path() / ("fireline-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~AnalyticsTest() override {
    // The application goes before its directory; left to the member's own destructor, it would
    // outlive the files it uses.
    app.reset();
    std::filesystem::remove_all(dir);
  }
  void run(bool with_data_dir) {
    AppConfig config;
    if (with_data_dir) config.data_dir = dir;
    // Has the valid form of 20 upper-case letters and digits, and contains a word the leak test
    // can search for.
    config.settings.analytics_api_key = "SECRETKEY0123456789A";
    app = std::make_unique<Application>(std::move(config));
  }
  // A missing file gives an empty list; a line that is not valid JSON throws and so fails the
  // test.
  std::vector<nlohmann::json> lines() {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::filesystem::path dir;
  std::unique_ptr<Application> app;
};

TEST_F(AnalyticsTest, EveryEventIsOneJsonLineInTheDataDirectoryAndKeptInMemory) {
  run(true);
  EventAnalytics::start({true, true, EventAnalytics::LogLevel::Verbose, true, app->host().settings().analytics_api_key});
  EventAnalytics::log_event("PROMO_Ad_RIVETRAILS");
  VisitAnalytics::log_event("Level 12 Selected");
  // Read while the application is still running, so each event must already be in the file when
  // log_event returns.
  auto written = lines();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0]["service"], EventAnalytics::kService);
  EXPECT_EQ(written[0]["event"], "PROMO_Ad_RIVETRAILS");
  EXPECT_EQ(written[1]["service"], VisitAnalytics::kService);
  EXPECT_EQ(written[1]["event"], "Level 12 Selected");
  EXPECT_TRUE(written[1]["time"].is_string());
  ASSERT_EQ(analytics_events().size(), 2u);
  EXPECT_EQ(analytics_events()[1].name, "Level 12 Selected");
}

TEST_F(AnalyticsTest, WithoutADataDirectoryNothingIsWritten) {
  run(false);
  VisitAnalytics::log_event("login");
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
  EXPECT_EQ(analytics_events().size(), 1u);
}

TEST_F(AnalyticsTest, TheApiKeyNeverReachesTheLogOrTheEventFile) {
  run(true);
  // A malformed key and a valid one are both tried, since a refusal message could leak a key as
  // easily as a normal start.
  EventAnalytics::start({true, true, EventAnalytics::LogLevel::Verbose, true, "not-a-valid-key-SECRET"});
  EventAnalytics::start({true, true, EventAnalytics::LogLevel::Verbose, true, app->host().settings().analytics_api_key});
  EventAnalytics::log_event("PROMO_Ad_X");
  for (auto& line : log().lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
  std::ifstream in(dir / "analytics.jsonl");
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all.find("SECRET"), std::string::npos);
  // Ends the application so that its log file is complete before it is read.
  app.reset();
  std::ifstream log_file(dir / "fireline.log");
  std::string logged((std::istreambuf_iterator<char>(log_file)), {});
  EXPECT_EQ(logged.find("SECRET"), std::string::npos);
}

TEST_F(AnalyticsTest, EventsBeforeTheFirstServiceStartsAreDropped) {
  run(false);
  EventAnalytics::log_event("PROMO_Ad_X");
  EXPECT_TRUE(analytics_events().empty());
  EXPECT_TRUE(log().contains("event analytics: not started, event dropped: PROMO_Ad_X"));
}

// Events logged while collection is off are not held back for later: switching it on again brings
// only the second one.
TEST_F(AnalyticsTest, TheSecondServiceDropsEventsWhileCollectionIsOff) {
  run(false);
  VisitAnalytics::set_collection_enabled(false);
  VisitAnalytics::log_event("Level 1 Selected");
  VisitAnalytics::set_collection_enabled(true);
  VisitAnalytics::log_event("Level 2 Selected");
  ASSERT_EQ(analytics_events().size(), 1u);
  EXPECT_EQ(analytics_events()[0].name, "Level 2 Selected");
}

TEST(ApiKey, TheExpectedFormIsTwentyUpperCaseLettersAndDigits) {
  EXPECT_TRUE(EventAnalytics::is_valid_api_key("ABCDEFGHIJ0123456789"));
  // One character short, at 19.
  EXPECT_FALSE(EventAnalytics::is_valid_api_key("ABCDEFGHIJ012345678"));
  EXPECT_FALSE(EventAnalytics::is_valid_api_key("abcdefghij0123456789"));
  EXPECT_FALSE(EventAnalytics::is_valid_api_key(""));
}

}  // namespace
}  // namespace fl::sdk
