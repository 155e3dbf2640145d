#pragma once
// What the game knows of the hit that killed the player, kept past the mission for the result
// screen's line: "Shot from your left at 32 m by a soldier you had not seen".
#include <string>

namespace fw {

class PlayerController;
struct Hit;

struct DeathReport {
  enum class Cause { None, Shot, Explosion };
  enum class Side { Front, Left, Right, Behind };
  Cause cause = Cause::None;
  Side side = Side::Front;    // where the shot came from, as the player faced
  float distance = 0;         // metres to where it was fired from
  bool from_above = false;    // fired from a good deal higher up
  bool by_soldier = false;
  bool shooter_seen = false;  // the player had had that soldier in view in this fight
};

// The report of `killing`, the hit that took the player's last hit points.
DeathReport report_death(const Hit& killing, const PlayerController& player);
// The result screen's line; empty when nothing is known.
std::string death_line(const DeathReport& report);

// The player's last death in this run of the game; a new player coming into a scene forgets it.
const DeathReport& last_death();
void record_death(const DeathReport& report);
void forget_death();

}  // namespace fw
