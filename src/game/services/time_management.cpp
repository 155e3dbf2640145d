#include "game/services/time_management.h"

#include "engine/core/class_reset.h"
#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "framework/daily_rewards/wall_clock.h"

TimeManagement* TimeManagement::instance = nullptr;

namespace {
// The first clock, held so a later copy can tell that it is still alive.
fl::Ref<TimeManagement> g_living;
}  // namespace

FL_CLASS_RESET(TimeManagement) {
  TimeManagement::instance = nullptr;
  g_living = nullptr;
}
FL_REGISTER_COMPONENT(TimeManagement)

void TimeManagement::describe(fl::TypeBuilder<TimeManagement>& t) {
  t.op("GetTheTimeDifference", &TimeManagement::GetTheTimeDifference);
}

TimeManagement::~TimeManagement() {
  if (instance == this) instance = nullptr;
}

void TimeManagement::on_create() {
  if (object().is_destroyed()) return;  // a later copy of the object it shares
  if (g_living && g_living.get() != this) {
    object().destroy();
    return;
  }
  g_living = fl::Ref<TimeManagement>(&object(), this);
  object().keep_across_loads();
}

void TimeManagement::on_enable() {
  instance = this;
  GetTheTimeDifference();
}

void TimeManagement::on_quit() { prefs().set_int(DONT_SHOW_AGAIN, 1); }

claim_time::Ticks TimeManagement::local_now() { return claim_time::local_ticks(fl::WallClock::now()); }

std::optional<claim_time::Ticks> TimeManagement::stored_claim() {
  if (!prefs().has(DAILY_BONUS_LAST_TIME)) return std::nullopt;
  std::string stored = prefs().get_text(DAILY_BONUS_LAST_TIME);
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
  bonusTimeDifference = now - stored_claim().value_or(now);
}
