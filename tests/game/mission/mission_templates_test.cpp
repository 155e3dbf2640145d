// The missions' player and soldier are the framework's templates with the mission's components in
// place of the framework's, plus what the missions add: a change to a framework template that is
// not carried into its mission copy fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace mission_test {
namespace {

using nlohmann::json;

json read_template(const std::string& name) {
  std::ifstream in(std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes/templates" / name);
  return json::parse(in);
}

void use_mission_types(json& object) {
  static const std::map<std::string, std::string> mission_types = {
      {"EnemyHealth", "EnemyDamage"},        {"BodyPart", "MissionBodyPart"},
      {"ScreenFader", "MissionFader"},       {"HealthReadout", "MissionHealthReadout"},
      {"WeaponList", "mission_weapon_list"}, {"Weapon", "mission_weapon"},
  };
  if (object.contains("components"))
    for (auto& c : object["components"])
      if (auto m = mission_types.find(c["type"].get<std::string>()); m != mission_types.end()) c["type"] = m->second;
  if (object.contains("children"))
    for (auto& child : object["children"]) use_mission_types(child);
}

TEST(MissionTemplates, AreTheFrameworksWithTheMissionsComponents) {
  json player = read_template("player.json");
  use_mission_types(player);
  // The player finds bomb spots and the character to reach by its own trigger contacts.
  player["components"].push_back({{"type", "player_enter"}});
  EXPECT_EQ(read_template("mission_player.json"), player);

  json soldier = read_template("soldier.json");
  use_mission_types(soldier);
  for (auto& c : soldier["components"])
    if (c["type"] == "EnemyDamage") c["slid"] = c["health_bar_slider"] = "./HealthBar";
  EXPECT_EQ(read_template("mission_soldier.json"), soldier);
}

}  // namespace
}  // namespace mission_test
