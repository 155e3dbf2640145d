/*
 * Fills a gun's statistics panel when the object is created: each of four values becomes a line of
 * text and a bar filled to its share of a full-scale constant.
 */
#include "game/frontend/gun_stats.h"

#include <cmath>

#include <fmt/format.h>

#include "game/frontend/scene_checks.h"

FL_REGISTER_COMPONENT(gun_stats)

void gun_stats::describe(fl::TypeBuilder<gun_stats>& t) {
  t.field("damage", &gun_stats::damage);
  t.field("fire_rate", &gun_stats::fire_rate);
  t.field("magazine", &gun_stats::magazine);
  t.field("range", &gun_stats::range);
  t.field("damage_text", &gun_stats::damage_text);
  t.field("rate_text", &gun_stats::rate_text);
  t.field("magazine_text", &gun_stats::magazine_text);
  t.field("range_text", &gun_stats::range_text);
  t.field("damage_bar", &gun_stats::damage_bar);
  t.field("rate_bar", &gun_stats::rate_bar);
  t.field("magazine_bar", &gun_stats::magazine_bar);
  t.field("range_bar", &gun_stats::range_bar);
  t.check([](const gun_stats& g) {
    // on_create() uses all eight widgets without testing them, so each has to be set in the scene.
    return frontend::first_unset({{"damage_text", bool(g.damage_text)},
                                  {"rate_text", bool(g.rate_text)},
                                  {"magazine_text", bool(g.magazine_text)},
                                  {"range_text", bool(g.range_text)},
                                  {"damage_bar", bool(g.damage_bar)},
                                  {"rate_bar", bool(g.rate_bar)},
                                  {"magazine_bar", bool(g.magazine_bar)},
                                  {"range_bar", bool(g.range_bar)}});
  });
}

void gun_stats::on_create() {
  // Shots per second become whole rounds per minute: 6.67 gives 400.2, rounded to 400. Text and
  // bar both use the rounded figure, so they agree.
  const float per_minute = std::round(fire_rate * 60);
  damage_text->text = fmt::format("{:g} per shot", damage);
  rate_text->text = fmt::format("{:g} rounds/min", per_minute);
  magazine_text->text = fmt::format("{} rounds", magazine);
  range_text->text = fmt::format("{:g} m", range);
  damage_bar->set_fill_amount(damage / kFullDamage);
  rate_bar->set_fill_amount(per_minute / kFullRoundsPerMinute);
  // Converted to float first so that the division keeps its fraction.
  magazine_bar->set_fill_amount(static_cast<float>(magazine) / kFullMagazine);
  range_bar->set_fill_amount(range / kFullRange);
}
