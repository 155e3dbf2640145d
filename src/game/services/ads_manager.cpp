/*
 * Keeps a rewarded video ready, shows it on request and pays out according to the active scene.
 * Each load builds a new ad object with its handlers; earning the reward or closing the video
 * loads the next one, and a failed load starts a countdown that on_frame turns into another try.
 * The same component sets the music volume on its AudioSource and sends events to analytics.
 */
#include "game/services/ads_manager.h"

#include <map>

#include "engine/core/class_reset.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/host/host.h"
#include "engine/store/preference_store.h"
#include "game/state/keys.h"
#include "sdk/ads/rewarded_ad.h"
#include "sdk/analytics/analytics.h"

fw::KeepFirst<AdsManager> AdsManager::Instance;

namespace {
// A failed load is tried again after this many real seconds, so the offer does not stay dead,
// even while a pop-up holds the game at speed 0.
constexpr double kReloadAfterFailure = 30;

// `give` may capture a bare pointer to its component, as a lambda holding `this` does, so `giver`
// is tested before the call.
struct RewardGiver {
  fl::Ref<fl::Component> giver;
  std::function<void()> give;
};
// By scene name.
std::map<std::string, RewardGiver, std::less<>> g_rewards;
}  // namespace

FL_REGISTER_COMPONENT(AdsManager)
FL_CLASS_RESET(AdsManager) { g_rewards.clear(); }

void AdsManager::register_reward(const std::string& scene, fl::Component& giver, std::function<void()> give) {
  g_rewards[scene] = RewardGiver{fl::Ref<fl::Component>(&giver.object(), &giver), std::move(give)};
}

void AdsManager::on_create() {
  // A later copy stops here, before it can load a second video or start analytics again.
  if (!Instance.keep(*this)) return;
  Load_Rewarded_Ads();
  InitializeAnalytics();
}

void AdsManager::Load_Rewarded_Ads() {
  rewardedAd = fl::sdk::RewardedAd::create(host().settings().ad_unit_id);
  // Handlers reach this manager through a reference, so a dropped video can never call a dead one.
  fl::Ref<AdsManager> self(&object(), this);
  rewardedAd->user_earned_reward.push_back([self](fl::sdk::RewardedAd& ad, const fl::sdk::Reward& reward) {
    if (self) self->HandleUserEarnedReward(ad, reward);
  });
  rewardedAd->closed.push_back([self](fl::sdk::RewardedAd& ad) {
    if (self) self->HandleRewardedAdClosed(ad);
  });
  rewardedAd->failed_to_load.push_back([self](fl::sdk::RewardedAd&, const std::string& reason) {
    fl::log().write("Rewarded video failed to load: " + reason);
    if (self) self->reload_in_ = kReloadAfterFailure;
  });
  // The load comes last so that its result finds the handlers already attached.
  rewardedAd->load(fl::sdk::AdRequest{});
}

void AdsManager::on_frame() {
  if (reload_in_ < 0) return;
  reload_in_ -= clock().real_frame_time();
  if (reload_in_ > 0) return;
  // Cleared before the load, so that a failure reported during the call can set a new 30 second
  // wait without it being overwritten.
  reload_in_ = -1;
  Load_Rewarded_Ads();
}

void AdsManager::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->is_loaded()) rewardedAd->show();
}

void AdsManager::HandleUserEarnedReward(fl::sdk::RewardedAd&, const fl::sdk::Reward&) {
  OnRewardComplete();
  Load_Rewarded_Ads();
}

void AdsManager::HandleRewardedAdClosed(fl::sdk::RewardedAd&) { Load_Rewarded_Ads(); }

void AdsManager::OnRewardComplete() {
  // The scene is the one active when the reward arrives; a scene with no live giver pays nothing.
  auto found = g_rewards.find(scenes().active_scene_name());
  if (found != g_rewards.end() && found->second.giver) found->second.give();
}

fl::AudioSource& AdsManager::audio_source() {
  auto* source = object().get_component<fl::AudioSource>();
  if (!source) throw fl::MissingReference("AdsManager needs an AudioSource on its own object");
  return *source;
}

void AdsManager::play_bgMusic() { audio_source().set_volume(prefs().get(keys::Volume)); }

// The saved volume is left as it is, so play_bgMusic can bring it back.
void AdsManager::stop_bgMusic() { audio_source().set_volume(0); }

void AdsManager::set_vol_bgMusic(float vol) {
  audio_source().set_volume(vol);
  prefs().set(keys::Volume, vol);
}

void AdsManager::rateUs() { host().open_link(host().settings().store_web_details_link + host().package_id()); }

void AdsManager::InitializeAnalytics() {
  fl::log().write("Enabling data collection.");
  fl::sdk::VisitAnalytics::set_collection_enabled(true);
  fl::sdk::VisitAnalytics::set_user_property(fl::sdk::VisitAnalytics::kSignUpMethodProperty, "Google");
  fl::sdk::VisitAnalytics::set_visit_timeout(std::chrono::hours{0} + std::chrono::minutes{30} + std::chrono::seconds{0});
  fl::sdk::VisitAnalytics::log_event(fl::sdk::VisitAnalytics::kLoginEvent);
}

void AdsManager::SetEvent(const std::string& EventName) { fl::sdk::VisitAnalytics::log_event(EventName); }
