#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/host/host.h"
#include "sdk/ads/rewarded_ad.h"
#include "sdk/analytics/analytics.h"

namespace {

// The settings file that ships: the same links as the defaults, an ad unit of the network's form,
// and no analytics key (that comes from the environment of a release build).
TEST(ShippedSettings, CarryTheDefaultLinksAValidAdUnitAndNoApiKey) {
  auto file = fl::game_root() / "assets" / "settings.json";
  const char* from_environment = std::getenv("FIRELINE_ANALYTICS_API_KEY");
  std::string saved = from_environment ? from_environment : "";
  unsetenv("FIRELINE_ANALYTICS_API_KEY");
  fl::HostSettings s = fl::HostSettings::load(file);
  if (!saved.empty()) setenv("FIRELINE_ANALYTICS_API_KEY", saved.c_str(), 1);
  fl::HostSettings d = fl::HostSettings::defaults();
  EXPECT_EQ(s.package_id, d.package_id);
  EXPECT_EQ(s.store_details_link, d.store_details_link);
  EXPECT_EQ(s.store_web_details_link, d.store_web_details_link);
  EXPECT_EQ(s.privacy_policy_link, d.privacy_policy_link);
  EXPECT_EQ(s.more_games_link, d.more_games_link);
  EXPECT_TRUE(fl::sdk::AdNetwork::is_valid_ad_unit_id(s.ad_unit_id)) << s.ad_unit_id;
  EXPECT_EQ(s.analytics_api_key, "");
}

}  // namespace
