#pragma once
// The menu's tile promoting the maker's other apps: each time it is shown it moves to the next
// app of a fixed table of eight, remembers its place in ".cpaGames", plays the app's icon frame by
// frame, and a tap logs "PROMO_Ad_" + the app's tag and opens its store page.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"

// The stored form of the rotation index: its decimal digits, Base64-encoded (RFC 4648, padded).
namespace promo_index {
std::string encode(int index);
// Nothing when the text is not Base64 of a decimal integer.
std::optional<int> decode(std::string_view stored);
}  // namespace promo_index

class CrossPromotionAd : public fl::Component {
 public:
  std::vector<std::string> appNames;
  std::vector<std::string> analyticNames;
  std::vector<std::string> filename;  // icon prefixes, relative to assets/
  std::vector<int> totalImages;
  std::vector<std::string> iOSAppUrls;
  std::vector<std::string> androiAppUrls;
  fl::Ref<fl::Image> adImage;
  fl::Ref<fl::Text> lblAppName;
  std::string appUrl;
  std::string analyticsId;
  int counter = 1;
  int currMaxImage = 0;
  std::string currFileName;
  int currIndex = -1;  // -1: not yet read from the saved state
  std::string appName;

  // The rotation index, read from the saved state on first use.
  int currentIndex();
  // Stores the index and saves the store to disk at once.
  void set_currentIndex(int value);
  // The resource name of the next icon frame ("" when there is none); advances the frame. Valid
  // until the next call.
  const std::string& imageFile();
  void updatePromoAd();
  void tapOnAd();

  static void describe(fl::TypeBuilder<CrossPromotionAd>& t);

 protected:
  void on_create() override;
  void on_enable() override;
  void on_frame() override;

 private:
  std::string image_file_;  // the last imageFile, its room kept for the next frame
};
