/*
 * Simulates a rewarded video from load to payout around one process-wide state that holds the
 * configuration, the forced failures and the registered ads. AdNetwork::step moves each live ad:
 * loading counts frames down to loaded or failed, and showing counts seconds down to finish.
 * Subscribers run after the state has changed and from a copy of their list, so a handler may
 * subscribe again or start a new load.
 */
#include "sdk/ads/rewarded_ad.h"

#include <algorithm>
#include <cctype>

#include "engine/core/class_reset.h"

namespace fl::sdk {

namespace {

struct NetworkState {
  AdNetwork::Config config;
  int failures_to_come = 0;
  // Starts at -1 so that frame 0 is still stepped.
  long last_step_frame = -1;
  // Weak, so being registered does not keep an ad alive; create sweeps out the expired entries.
  std::vector<std::weak_ptr<RewardedAd>> ads;
  std::vector<std::shared_ptr<RewardedAd>> stepping;  // reused every frame
};

NetworkState& network() {
  static NetworkState state;
  return state;
}

bool all_digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

FL_CLASS_RESET(AdNetwork) { network() = NetworkState{}; }

std::shared_ptr<RewardedAd> RewardedAd::create(std::string ad_unit_id) {
  auto ad = std::make_shared<RewardedAd>(std::move(ad_unit_id));
  auto& ads = network().ads;
  std::erase_if(ads, [](const std::weak_ptr<RewardedAd>& w) { return w.expired(); });
  ads.push_back(ad);
  return ad;
}

// Allowed in every state but Showing; it restarts the countdown, and a video already loaded has to
// load again.
void RewardedAd::load(const AdRequest&) {
  if (state_ == State::Showing) return;
  state_ = State::Loading;
  frames_to_load_ = network().config.load_frames;
}

void RewardedAd::show() {
  if (state_ != State::Loaded) return;
  state_ = State::Showing;
  seconds_left_ = network().config.video_seconds;
}

void RewardedAd::close() {
  if (state_ != State::Showing) return;
  state_ = State::Finished;
  auto keep = shared_from_this();  // a subscriber may drop its last reference to this ad
  for (auto& f : std::vector(closed)) f(*this);
}

void RewardedAd::finish() {
  if (state_ != State::Showing) return;
  // Leaving Showing before the handlers run makes a nested close or finish return at once, so the
  // reward is not paid twice.
  state_ = State::Finished;
  auto keep = shared_from_this();
  Reward reward = network().config.reward;
  for (auto& f : std::vector(user_earned_reward)) f(*this, reward);
  for (auto& f : std::vector(closed)) f(*this);
}

void RewardedAd::fail(const std::string& reason) {
  state_ = State::Failed;
  auto keep = shared_from_this();
  for (auto& f : std::vector(failed_to_load)) f(*this, reason);
}

void RewardedAd::step(double real_dt) {
  // The count drops before the test, so load_frames of 30 ends on the 30th step, and 1 or less on
  // the first.
  if (state_ == State::Loading && --frames_to_load_ <= 0) {
    auto& net = network();
    // Checked before the forced failures, so a malformed identifier does not use one up.
    if (!AdNetwork::is_valid_ad_unit_id(ad_unit_id_)) {
      fail("the ad unit identifier is not in the network's form");
    } else if (net.failures_to_come > 0) {
      --net.failures_to_come;
      fail("no fill");
    } else {
      state_ = State::Loaded;
    }
  } else if (state_ == State::Showing) {
    seconds_left_ -= real_dt;
    if (seconds_left_ <= 0) finish();
  }
}

AdNetwork::Config& AdNetwork::config() { return network().config; }

void AdNetwork::fail_next_loads(int count) { network().failures_to_come = std::max(0, count); }

void AdNetwork::step(long frame, double real_dt) {
  auto& net = network();
  if (frame == net.last_step_frame) return;
  net.last_step_frame = frame;
  auto& live = net.stepping;  // held: events may create and drop ads
  for (auto& w : net.ads)
    if (auto ad = w.lock()) live.push_back(std::move(ad));
  for (auto& ad : live) ad->step(real_dt);
  live.clear();
}

std::shared_ptr<RewardedAd> AdNetwork::showing() {
  for (auto& w : network().ads)
    if (auto ad = w.lock(); ad && ad->showing()) return ad;
  return nullptr;
}

bool AdNetwork::is_valid_ad_unit_id(const std::string& id) {
  const std::string prefix = "fireline-ads-";
  if (id.rfind(prefix, 0) != 0) return false;
  auto slash = id.find('/');
  if (slash == std::string::npos) return false;
  // The prefix has 13 characters and no slash, so the subtraction cannot wrap; a slash at index 29
  // gives 29 - 13 = 16 digits.
  std::string publisher = id.substr(prefix.size(), slash - prefix.size());
  std::string unit = id.substr(slash + 1);
  return publisher.size() == 16 && all_digits(publisher) && unit.size() == 10 && all_digits(unit);
}

}  // namespace fl::sdk
