#pragma once
// The daily bonus's clock: how long ago the last bonus was claimed, taken once when enabled
// (normally at application start). Survives scene loads; later copies remove themselves.
#include <optional>

#include "engine/core/component_type.h"
#include "framework/class_instance.h"
#include "game/services/claim_time.h"

class TimeManagement : public fl::Component {
 public:
  static fw::KeepFirst<TimeManagement> instance;

  // Current local time minus the local time of the last claim.
  claim_time::Ticks bonusTimeDifference{0};

  void GetTheTimeDifference();

  // The local time of the stored claim; nothing when none is stored or when it does not decode
  // (logged: the bonus then starts from the first one, and the next claim rewrites it).
  static std::optional<claim_time::Ticks> stored_claim();
  // The current local time, from the wall clock that tests can set.
  static claim_time::Ticks local_now();

  static void describe(fl::TypeBuilder<TimeManagement>& t);

 protected:
  void on_create() override;
  void on_enable() override;
  void on_quit() override;
};
