#pragma once
// App-wide wrapper around the ads network's rewarded video and the second analytics service.
// One copy lives for the whole run; later copies remove themselves when created.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "framework/class_instance.h"

namespace fl::sdk {
class RewardedAd;
struct Reward;
}  // namespace fl::sdk

class AdsManager : public fl::Component {
 public:
  static fw::KeepFirst<AdsManager> Instance;

  // What a finished video gives depends on the scene it was watched in. The component that
  // gives it registers itself for that scene name; the registration lapses when its object goes
  // and is replaced by a later one for the same scene.
  static void register_reward(const std::string& scene, fl::Component& giver, std::function<void()> give);

  // The current rewarded video; replaced by every load.
  std::shared_ptr<fl::sdk::RewardedAd> rewardedAd;

  void ShowRewardedAd();
  void Load_Rewarded_Ads();
  void HandleUserEarnedReward(fl::sdk::RewardedAd& sender, const fl::sdk::Reward& reward);
  void HandleRewardedAdClosed(fl::sdk::RewardedAd& sender);
  void OnRewardComplete();

  void play_bgMusic();
  void stop_bgMusic();
  void set_vol_bgMusic(float vol);
  void rateUs();
  // The main menu's own operations do this work; kept so scene controls bound to them stay valid.
  void moeGame() {}
  void privacyPolicy() {}

  void InitializeAnalytics();
  void SetEvent(const std::string& EventName);

  static void describe(fl::TypeBuilder<AdsManager>& t) {
    t.op("ShowRewardedAd", &AdsManager::ShowRewardedAd);
    t.op("Load_Rewarded_Ads", &AdsManager::Load_Rewarded_Ads);
    t.op("OnRewardComplete", &AdsManager::OnRewardComplete);
    t.op("play_bgMusic", &AdsManager::play_bgMusic);
    t.op("stop_bgMusic", &AdsManager::stop_bgMusic);
    t.op("set_vol_bgMusic", &AdsManager::set_vol_bgMusic);
    t.op("rateUs", &AdsManager::rateUs);
    t.op("moeGame", &AdsManager::moeGame);
    t.op("privacyPolicy", &AdsManager::privacyPolicy);
    t.op("InitializeAnalytics", &AdsManager::InitializeAnalytics);
    t.op("SetEvent", &AdsManager::SetEvent);
  }

 protected:
  void on_create() override;
  void on_frame() override;

 private:
  fl::AudioSource& audio_source();
  double reload_in_ = -1;  // real seconds until a failed load is tried again; < 0: none due
};
