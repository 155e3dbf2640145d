/*
 * Steps the ad network before asking which ad is showing, so a video that ends in this frame is
 * already over when the panel and countdown are updated.
 */
#include "sdk/ads/rewarded_video_panel.h"

#include <cmath>

#include "engine/core/clock.h"
#include "sdk/ads/rewarded_ad.h"

namespace fl::sdk {

FL_REGISTER_COMPONENT(RewardedVideoPanel)

void RewardedVideoPanel::describe(TypeBuilder<RewardedVideoPanel>& t) {
  t.field("panel", &RewardedVideoPanel::panel);
  t.field("countdown", &RewardedVideoPanel::countdown);
  t.op("close_video", &RewardedVideoPanel::close_video);
}

void RewardedVideoPanel::close_video() {
  if (auto ad = AdNetwork::showing()) ad->close();
}

void RewardedVideoPanel::on_frame() {
  AdNetwork::step(clock().frame_count(), clock().real_frame_time());
  auto ad = AdNetwork::showing();
  if (panel && panel->active_self() != (ad != nullptr)) panel->set_active(ad != nullptr);
  // Rounded up, so 4.2 seconds left reads as 5 and the last fraction as 1.
  if (ad && countdown) countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(ad->seconds_left()))) + " s";
}

}  // namespace fl::sdk
