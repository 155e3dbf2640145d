/*
 * Measures the time since the last bonus claim and judges whether the stored claim is usable. The
 * difference is taken on enable and kept in the shared instance, while stored_claim reads the
 * store anew at each call.
 */
#include "game/services/time_management.h"

#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "framework/daily_rewards/wall_clock.h"
#include "game/state/keys.h"

fw::KeepFirst<TimeManagement> TimeManagement::instance;

FL_REGISTER_COMPONENT(TimeManagement)

void TimeManagement::describe(fl::TypeBuilder<TimeManagement>& t) {
  t.op("GetTheTimeDifference", &TimeManagement::GetTheTimeDifference);
}

void TimeManagement::on_create() { instance.keep(*this); }

void TimeManagement::on_enable() { GetTheTimeDifference(); }

// Lets the daily bonus be offered again at the next start, after a claim had set the key to 0.
void TimeManagement::on_quit() { prefs().set(keys::DONT_SHOW_AGAIN_, 1); }

claim_time::Ticks TimeManagement::local_now() { return claim_time::local_ticks(fl::WallClock::now()); }

std::optional<claim_time::Ticks> TimeManagement::stored_claim() {
  // Tested first so that a missing claim, the normal state of a new player, is not logged as a bad
  // one.
  if (!prefs().has(keys::DAILY_BONUS_LAST_TIME_)) return std::nullopt;
  std::string stored = prefs().get(keys::DAILY_BONUS_LAST_TIME_);
  auto moment = claim_time::decode_local(stored);
  if (!moment) {
    fl::log().write("daily bonus: stored claim time \"" + stored + "\" does not decode; taken as no claim");
    return std::nullopt;
  }
  // A clock set back, or a tampered value: waiting until that date would lock the bonus away.
  if (*moment - local_now() > std::chrono::days{1}) {
    fl::log().write("daily bonus: stored claim time \"" + stored + "\" is more than a day ahead; taken as no claim");
    return std::nullopt;
  }
  return moment;
}

void TimeManagement::GetTheTimeDifference() {
  claim_time::Ticks now = local_now();
  // Without a usable claim, `now` minus itself gives exactly 0. Callers must ask stored_claim to
  // tell this from a claim made just now.
  bonusTimeDifference = now - stored_claim().value_or(now);
}
