#include "game/services/ads_manager.h"

#include "engine/core/class_reset.h"

AdsManager* AdsManager::Instance = nullptr;

FL_REGISTER_COMPONENT(AdsManager)
FL_CLASS_RESET(AdsManager) { AdsManager::Instance = nullptr; }

void AdsManager::on_create() {}
void AdsManager::ShowRewardedAd() {}
void AdsManager::Load_Rewarded_Ads() {}
void AdsManager::HandleUserEarnedReward(fl::sdk::RewardedAd&, const fl::sdk::Reward&) {}
void AdsManager::HandleRewardedAdClosed(fl::sdk::RewardedAd&) {}
void AdsManager::OnRewardComplete() {}
void AdsManager::play_bgMusic() {}
void AdsManager::stop_bgMusic() {}
void AdsManager::set_vol_bgMusic(float) {}
void AdsManager::rateUs() {}
void AdsManager::InitializeAnalytics() {}
void AdsManager::SetEvent(const std::string&) {}
