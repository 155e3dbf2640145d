/*
 * Turns the hit that killed the player into a small report, and the report into a line of text.
 * report_death measures where the attacker was against the player's eyes and facing; record_death
 * keeps one report in a global until forget_death or a class reset clears it.
 */
#include "framework/death_report.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/class_reset.h"
#include "engine/core/scene_object.h"
#include "framework/damage.h"
#include "framework/enemy_brain.h"
#include "framework/player_controller.h"

namespace fw {

namespace {

constexpr float kAbove = 3;  // metres higher than the player's eyes that count as from above
DeathReport g_last;

// The larger part wins, and a tie goes to front or behind. Facing +z with +x on the right, `to` =
// (5, 2, -3) gives ahead -3 and across 5: Right.
DeathReport::Side side_of(const fl::Vec3& forward, const fl::Vec3& right, const fl::Vec3& to) {
  float ahead = forward.x * to.x + forward.z * to.z, across = right.x * to.x + right.z * to.z;
  if (std::abs(ahead) >= std::abs(across)) return ahead >= 0 ? DeathReport::Side::Front : DeathReport::Side::Behind;
  return across >= 0 ? DeathReport::Side::Right : DeathReport::Side::Left;
}

}  // namespace

FL_CLASS_RESET(DeathReport) { g_last = {}; }

DeathReport report_death(const Hit& killing, const PlayerController& player) {
  DeathReport r;
  r.cause = killing.is_explosion ? DeathReport::Cause::Explosion : DeathReport::Cause::Shot;
  fl::Vec3 eye = player.eye_position(), to = killing.attacker_position - eye;
  // Height is left out: 3 m ahead, 4 m across and 10 m up is 5 m.
  r.distance = std::hypot(to.x, to.z);
  r.side = side_of(player.transform().forward(), player.transform().right(), to);
  r.from_above = to.y > kAbove;
  // The attacker is read now, because the hit's pointers last only for the call; the report keeps
  // plain values.
  auto* brain = killing.attacker ? killing.attacker->get_component<EnemyBrain>() : nullptr;
  r.by_soldier = brain != nullptr;
  r.shooter_seen = brain && brain->seen_by_player();
  return r;
}

std::string death_line(const DeathReport& r) {
  if (r.cause == DeathReport::Cause::None) return "";
  // Rounded to the nearest metre: 31.6 becomes 32.
  int metres = static_cast<int>(std::lround(r.distance));
  if (r.cause == DeathReport::Cause::Explosion) return fmt::format("Caught in an explosion {} m away", metres);
  const char* from = r.side == DeathReport::Side::Left    ? "from your left"
                     : r.side == DeathReport::Side::Right  ? "from your right"
                     : r.side == DeathReport::Side::Behind ? "from behind"
                                                           : "from in front";
  std::string line = fmt::format("Shot {}{} at {} m", from, r.from_above ? " and above" : "", metres);
  if (r.by_soldier) line += r.shooter_seen ? " by a soldier you had seen" : " by a soldier you had not seen";
  return line;
}

const DeathReport& last_death() { return g_last; }
void record_death(const DeathReport& report) { g_last = report; }
void forget_death() { g_last = {}; }

}  // namespace fw
