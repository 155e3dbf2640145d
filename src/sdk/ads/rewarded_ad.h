#pragma once
// Offline stand-in for the ads network's rewarded video. Nothing leaves the machine: a load
// finishes after a few game frames, a shown video plays for a simulated duration and then pays.
// Events are delivered on the main thread, from AdNetwork::step (or at once from close/finish).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fl::sdk {

// What the network pays for a video watched to the end.
struct Reward {
  std::string type;
  double amount = 0;
};

// Targeting for a load; the default request has no keywords and no extras.
struct AdRequest {
  std::vector<std::string> keywords;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  enum class State { Created, Loading, Loaded, Failed, Showing, Finished };

  // The ad is registered with the network so that AdNetwork::step moves it on.
  static std::shared_ptr<RewardedAd> create(std::string ad_unit_id);

  // Subscribers, called in the order they were added.
  std::vector<std::function<void(RewardedAd&, const Reward&)>> user_earned_reward;
  std::vector<std::function<void(RewardedAd&)>> closed;
  std::vector<std::function<void(RewardedAd&, const std::string& reason)>> failed_to_load;

  const std::string& ad_unit_id() const { return ad_unit_id_; }
  State state() const { return state_; }

  void load(const AdRequest& request);
  // True once a load has finished; showing clears it.
  bool is_loaded() const { return state_ == State::Loaded; }
  // Puts a loaded video on screen; does nothing otherwise.
  void show();

  // A video on screen: the front end draws it and lets the player close it early.
  bool showing() const { return state_ == State::Showing; }
  double seconds_left() const { return showing() ? seconds_left_ : 0; }
  // The player leaves before the end: closed, no reward.
  void close();
  // Watched to the end: the reward, then closed.
  void finish();

  explicit RewardedAd(std::string ad_unit_id) : ad_unit_id_(std::move(ad_unit_id)) {}

 private:
  friend class AdNetwork;
  void step(double real_dt);
  void fail(const std::string& reason);

  std::string ad_unit_id_;
  State state_ = State::Created;
  int frames_to_load_ = 0;
  double seconds_left_ = 0;
};

// The network's side: timing, test controls and the one video on screen.
class AdNetwork {
 public:
  struct Config {
    int load_frames = 30;        // game frames from load to loaded
    double video_seconds = 5;    // real seconds a shown video plays
    Reward reward{"coins", 1};
  };
  static Config& config();

  // The next `count` loads fail (tests and scripts).
  static void fail_next_loads(int count);
  // Moves every live ad on by one frame; a second call in the same frame does nothing.
  static void step(long frame, double real_dt);
  // The video on screen, or null.
  static std::shared_ptr<RewardedAd> showing();

  // "fireline-ads-" + 16 digits + "/" + 10 digits.
  static bool is_valid_ad_unit_id(const std::string& id);
};

}  // namespace fl::sdk
