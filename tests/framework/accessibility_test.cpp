// What the fight shows for players who cannot rely on colour or on hearing: the colour-blind-safe
// markers tell each kind by its shape, and captions say the sounds that matter, with their way.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio.h"
#include "engine/ui/widgets.h"
#include "framework/combat_hud.h"
#include "framework/marker_set.h"
#include "framework/player_controller.h"
#include "framework/sound_captions.h"
#include "support/app_test.h"

namespace fw {
namespace {

// The player at the origin faces +z.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [100, 1, 100], "center": [0, -0.5, 0]}]},
  {"name": "Player", "template": "templates/player.json"}
]})";

// Runs the player's HUD in a bare yard. The tests set a preference first, then cause a hit or a
// sound, and read what the HUD shows.
class AccessibilityTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("Yard", kScene);
    start("Yard");
    run_frames(2);
  }
  CombatHud& hud() { return get<CombatHud>("Player/CombatHud"); }
  SoundCaptions& captions() { return get<SoundCaptions>("Player/CombatHud/Captions"); }
  // A sound from `at`, as a soldier, a drum or a step would make it.
  void sound(const std::string& clip, const fl::Vec3& at) {
    // Guards the tests that expect no caption: a clip name that does not exist would otherwise
    // pass them silently. A failed ASSERT leaves this helper alone, not the calling test, but the
    // test is still marked as failed.
    ASSERT_TRUE(app->audio().sound(clip)) << clip;
    app->audio().play_once(clip, fl::AudioGroup::effects, at);
    run_frames(1);
  }
};

// Gathers the looks of the three hit kinds in sets, which drop duplicates: a size of 3 means that
// no two kinds share a picture, and likewise for colours.
TEST_F(AccessibilityTest, TheColourBlindSafeHitMarkersDifferInShapeAndColour) {
  prefs().set(MarkerSetKey, 1);
  std::set<std::string> pictures;
  std::set<std::tuple<float, float, float>> colours;
  for (HitKind kind : {HitKind::body, HitKind::head, HitKind::kill}) {
    hud().show_hit(kind);
    auto& marker = get<fl::Image>("Player/CombatHud/HitMarker");
    pictures.insert(marker.picture);
    colours.insert({marker.color.r, marker.color.g, marker.color.b});
  }
  EXPECT_EQ(pictures.size(), 3u);
  EXPECT_EQ(colours.size(), 3u);
  // Both kinds are asked for with the same red, so the shape has to tell them apart.
  EXPECT_NE(map_marker_look(MarkerSet::ColourSafe, MarkerKind::Enemy, {1, 0, 0, 1}).picture,
            map_marker_look(MarkerSet::ColourSafe, MarkerKind::Objective, {1, 0, 0, 1}).picture);
  EXPECT_EQ(map_marker_look(MarkerSet::Standard, MarkerKind::Enemy, {1, 0, 0, 1}).picture, "") << "standard: dots";
}

// Left of the player is -x and behind is -z, so (-10, 0, -10) reads as behind left and (20, 0, 0)
// as right. The newer caption takes line_1 and pushes the older one down.
TEST_F(AccessibilityTest, AnExplosionOutOfSightIsCaptionedWithTheWayItCameFrom) {
  prefs().set(CaptionsKey, 1);
  sound("explosion", {-10, 0, -10});
  ASSERT_EQ(captions().shown().size(), 1u);
  EXPECT_EQ(captions().shown()[0], "\u2199 Explosion, behind left");
  EXPECT_EQ(text("Player/CombatHud/Captions/line_1"), "\u2199 Explosion, behind left");
  sound("voice_contact", {20, 0, 0});
  EXPECT_EQ(text("Player/CombatHud/Captions/line_1"), "\u2192 Soldier: \"Contact!\", right");
  EXPECT_EQ(text("Player/CombatHud/Captions/line_2"), "\u2199 Explosion, behind left");
  run_for(3.1);
  EXPECT_TRUE(captions().shown().empty()) << "a caption stays three seconds";
  EXPECT_EQ(text("Player/CombatHud/Captions/line_1"), "");
}

// A take number at the end, as in "_2", does not change the wording. A voice clip without words of
// its own gets a general caption, and an empty string means the clip has none.
TEST(Captions, ASoldiersCallsAreWordedWhateverTheirTake) {
  EXPECT_EQ(caption_of("voice_contact"), "Soldier: \"Contact!\"");
  EXPECT_EQ(caption_of("voice_man_down_2"), "Soldier: \"Man down!\"");
  EXPECT_EQ(caption_of("voice_searching_1"), "Soldier: \"Searching!\"");
  EXPECT_EQ(caption_of("voice_surrender"), "A soldier calls out");
  EXPECT_EQ(caption_of("reload_rifle"), "");
}

struct Unsaid {
  const char* what;
  const char* clip;
  fl::Vec3 at;
};

// Adds parameters to the fixture, so each sound runs as a test of its own with a newly started
// scene, and no caption is carried over from another.
class NotCaptioned : public AccessibilityTest, public ::testing::WithParamInterface<Unsaid> {};

// Captions are switched on first, so an empty list is down to the sound and not to the preference.
TEST_P(NotCaptioned, SoundsThatNeedNoWordsAreLeftOut) {
  prefs().set(CaptionsKey, 1);
  sound(GetParam().clip, GetParam().at);
  EXPECT_TRUE(captions().shown().empty()) << GetParam().what;
}

// The steps at distances 4 ahead and 30 behind mark out the rule from two sides: near but in
// sight, and out of sight but far. The test below has the captioned case, about 4.1 away and
// behind.
INSTANTIATE_TEST_SUITE_P(Sounds, NotCaptioned,
                         ::testing::Values(Unsaid{"footsteps ahead, in sight", "footstep_dirt", {0, 0, 4}},
                                           Unsaid{"footsteps far behind", "footstep_dirt", {0, 0, -30}},
                                           Unsaid{"the player's own steps", "footstep_dirt", {0, 0, 0}},
                                           Unsaid{"an impact", "impact_concrete", {0, 0, -5}}));

TEST_F(AccessibilityTest, FootstepsCloseBehindAreCaptionedAndNothingIsWithCaptionsOff) {
  prefs().set(CaptionsKey, 1);
  sound("footstep_concrete", {1, 0, -4});
  ASSERT_EQ(captions().shown().size(), 1u);
  EXPECT_EQ(captions().shown()[0], "\u2193 Footsteps close by, behind");
  prefs().set(CaptionsKey, 0);
  // Lets the footsteps caption run out first, so that the empty list at the end shows the
  // explosion added nothing.
  run_for(3.1);
  sound("explosion", {0, 0, -10});
  EXPECT_TRUE(captions().shown().empty());
}

}  // namespace
}  // namespace fw
