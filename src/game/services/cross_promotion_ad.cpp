/*
 * Shows one app of a built-in table at a time and remembers where the rotation stands. on_create
 * copies the table into parallel vectors and reads the saved index. updatePromoAd, run on each
 * enable, copies the next usable row into the current-app fields and saves the index after it.
 * From then on on_frame draws that row's icon frames, and tapOnAd opens its link. Between calls
 * currIndex therefore names the row to try next, not the one on screen.
 */
#include "game/services/cross_promotion_ad.h"

#include <array>
#include <charconv>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/store/preference_store.h"
#include "game/services/analytics_manager.h"
#include "game/state/keys.h"

FL_REGISTER_COMPONENT(CrossPromotionAd)

namespace {

// imageFile adds a three-digit frame number to prefix, so "promo/rivetrails" with 1 frame needs
// the picture "promo/rivetrails001". A missing link is written as "" and not null, because a
// std::string is built from it. updatePromoAd passes over a row whose android_url or prefix is
// empty or whose frames is 0; an empty ios_url does not matter there.
struct PromotedApp {
  const char* name;
  const char* tag;
  const char* prefix;
  int frames;
  const char* ios_url;
  const char* android_url;
};

// The maker's apps, in rotation order; the icons ship under assets/promo (see apps.json there).
constexpr std::array<PromotedApp, 8> kApps{{
    {"Rivet Rails", "RIVETRAILS", "promo/rivetrails", 1, "https://apps.example.invalid/app/rivetrails",
     "market://details?id=net.fireline.rivetrails"},
    {"Quill Orchard", "QUILLORCHARD", "promo/quillorchard", 1, "https://apps.example.invalid/app/quillorchard",
     "market://details?id=net.fireline.quillorchard"},
    {"Kestrel Post", "KESTRELPOST", "promo/kestrelpost/kestrelpost_", 68, "",
     "market://details?id=net.fireline.kestrelpost"},
    {"Cobble Stacker", "COBBLESTACKER", "promo/cobblestacker", 1, "https://apps.example.invalid/app/cobblestacker",
     "market://details?id=net.fireline.cobblestacker"},
    {"Brine Lantern", "BRINELANTERN", "promo/brinelantern", 1, "https://apps.example.invalid/app/brinelantern",
     "market://details?id=net.fireline.brinelantern"},
    {"Ember Quarry", "EMBERQUARRY", "promo/emberquarry", 1, "https://apps.example.invalid/app/emberquarry",
     "market://details?id=net.fireline.emberquarry"},
    {"Moss Letters", "MOSSLETTERS", "promo/mossletters", 1, "https://apps.example.invalid/app/mossletters",
     "market://details?id=net.fireline.mossletters"},
    {"Pebble Orbit", "PEBBLEORBIT", "promo/pebbleorbit/pebbleorbit_", 85, "https://apps.example.invalid/app/pebbleorbit",
     "market://details?id=net.fireline.pebbleorbit"},
}};

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64_value(char c) {
  auto at = kBase64.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Turns each group of four characters into 24 bits and then into up to three bytes. "MTI=" has the
// values 12, 19, 8 and one pad, which gives 0x313200; the pad drops the last byte and leaves "12".
// Empty text, a length that is not a multiple of four, or a character outside the alphabet gives
// nothing.
std::optional<std::string> base64_decode(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // "=" counts as padding only in the last two places of the last group. Anywhere else it
      // reaches base64_value, which returns -1 for it, and the text is refused.
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad > 0) return std::nullopt;  // "=" only closes the last group
      v[k] = base64_value(c);
      if (v[k] < 0) return std::nullopt;
    }
    unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out.push_back(static_cast<char>((bits >> 16) & 0xFF));
    if (pad < 2) out.push_back(static_cast<char>((bits >> 8) & 0xFF));
    if (pad < 1) out.push_back(static_cast<char>(bits & 0xFF));
  }
  return out;
}

}  // namespace

namespace promo_index {

// Index 8 becomes the digit "8" (0x38) and then "OA=="; 12 becomes "MTI=". A group of one digit
// ends in two pads, a group of two in one.
std::string encode(int index) {
  std::string digits = std::to_string(index);
  std::string out;
  for (size_t i = 0; i < digits.size(); i += 3) {
    size_t n = std::min<size_t>(3, digits.size() - i);
    unsigned bits = static_cast<unsigned char>(digits[i]) << 16;
    if (n > 1) bits |= static_cast<unsigned char>(digits[i + 1]) << 8;
    if (n > 2) bits |= static_cast<unsigned char>(digits[i + 2]);
    out.push_back(kBase64[(bits >> 18) & 63]);
    out.push_back(kBase64[(bits >> 12) & 63]);
    out.push_back(n > 1 ? kBase64[(bits >> 6) & 63] : '=');
    out.push_back(n > 2 ? kBase64[bits & 63] : '=');
  }
  return out;
}

std::optional<int> decode(std::string_view stored) {
  auto digits = base64_decode(stored);
  if (!digits || digits->empty()) return std::nullopt;
  int value = 0;
  const char* end = digits->data() + digits->size();
  // The number must fill the whole decoded text: "12x" stops early and a value too large for int
  // sets the error, so both give nothing. A minus sign is accepted here; currentIndex turns
  // negative values away.
  auto [stop, error] = std::from_chars(digits->data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace promo_index

void CrossPromotionAd::describe(fl::TypeBuilder<CrossPromotionAd>& t) {
  t.field("adImage", &CrossPromotionAd::adImage);
  t.field("lblAppName", &CrossPromotionAd::lblAppName);
  t.op("updatePromoAd", &CrossPromotionAd::updatePromoAd);
  t.op("tapOnAd", &CrossPromotionAd::tapOnAd);
}

void CrossPromotionAd::on_create() {
  // Emptied first so that a second run cannot double the rows. The six vectors must stay equally
  // long, since updatePromoAd reads them with one shared index.
  appNames.clear();
  analyticNames.clear();
  filename.clear();
  totalImages.clear();
  iOSAppUrls.clear();
  androiAppUrls.clear();
  currIndex = currentIndex();
  for (const PromotedApp& app : kApps) {
    appNames.emplace_back(app.name);
    analyticNames.emplace_back(app.tag);
    filename.emplace_back(app.prefix);
    totalImages.push_back(app.frames);
    iOSAppUrls.emplace_back(app.ios_url);
    androiAppUrls.emplace_back(app.android_url);
  }
}

int CrossPromotionAd::currentIndex() {
  if (currIndex != -1) return currIndex;
  std::string stored = prefs().get(keys::cpaGames);
  if (!stored.empty()) {
    auto index = promo_index::decode(stored);
    // The upper end is not checked here: 8 is a normal stored value, left after the last of the
    // eight rows was shown, and updatePromoAd wraps it to 0.
    if (index && *index >= 0) {
      currIndex = *index;
      return currIndex;
    }
    fl::log().write("promotion tile: stored index \"" + stored + "\" " +
                    (index ? "is negative" : "is not Base64 of a number") + "; starting from 0");
  }
  // Writes a readable 0 back, so the next start does not meet the same bad text again.
  set_currentIndex(0);
  return 0;
}

void CrossPromotionAd::set_currentIndex(int value) {
  currIndex = value;
  prefs().set(keys::cpaGames, promo_index::encode(value));
  prefs().save();
}

void CrossPromotionAd::on_enable() { updatePromoAd(); }

void CrossPromotionAd::updatePromoAd() {
  const int rows = static_cast<int>(androiAppUrls.size());
  // Rows without a link, icon or frames are passed over; at most one full round.
  for (int tries = 0; tries < rows; ++tries) {
    // Past the end wraps to the first row; so does an index never read (-1).
    if (currIndex >= rows || currIndex < 0) currIndex = 0;
    // With 3 stored, row 3 is shown and 4 is saved; with 8 stored, row 0 is shown and 1 is saved.
    appUrl = androiAppUrls[currIndex];
    currFileName = filename[currIndex];
    currMaxImage = totalImages[currIndex];
    analyticsId = analyticNames[currIndex];
    appName = appNames[currIndex];
    counter = 1;
    // Moves on before the row is judged, so a row passed over is not tried again in this round.
    currIndex = currIndex + 1;
    if (!appUrl.empty() && !currFileName.empty() && currMaxImage != 0) break;
  }
  set_currentIndex(currIndex);
}

const std::string& CrossPromotionAd::imageFile() {
  image_file_.clear();
  if (currMaxImage < 1 || currFileName.empty()) {
    counter = 1;
    return image_file_;
  }
  // The wrap happens on entry, so counter may rest one past the last frame between calls. With 68
  // frames, the call after "_068" finds 69, goes back to 1 and gives "_001".
  if (counter > currMaxImage) counter = 1;
  fmt::format_to(std::back_inserter(image_file_), "{}{:03}", currFileName, counter);
  counter = counter + 1;
  return image_file_;
}

void CrossPromotionAd::on_frame() {
  const std::string& frame = imageFile();
  // An empty name leaves the picture as it was, while a name the host has no picture for clears
  // it.
  if (!frame.empty()) adImage->picture = host().has_picture(frame) ? frame : std::string_view{};
  lblAppName->text = appName;
}

void CrossPromotionAd::tapOnAd() {
  if (appUrl.empty()) return;
  // Analytics is optional: without an instance the event is dropped and the link still opens.
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogEvent("PROMO_Ad_" + analyticsId);
  host().open_link(appUrl);
}
