// The OpenAL Soft backend heard through its loopback device: the mix is rendered into memory and
// measured, so placement, distance, pitch and volumes are checked by ear, as it were.
#include "engine/audio/openal/openal_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "support/app_test.h"

namespace fl {
namespace {

// Plays sounds through a real application whose audio backend renders on demand, then judges the
// samples by energy, length and gaps. The fixture installs the loopback backend and starts one
// scene that its tests share; a test places an object, plays its source and calls listen(), which
// alternates audio updates with rendered blocks and sums them up in a Heard. Nearly all checks
// compare two measurements rather than absolute levels, so a test has to silence or reset what the
// previous measurement left behind. The last test uses the plain application fixture instead, to
// cover a device that cannot be opened.
constexpr int kRate = 44100;
constexpr int kBlock = kRate / 100;  // 10 ms
constexpr float kAudible = 1e-4f;    // -80 dBFS

struct Heard {
  double left = 0, right = 0;  // energy
  // Stays 0 when no frame is audible, so two silent runs look equally long.
  double end = 0;              // seconds to the last audible frame
  // Starts at 1 and is only ever lowered, so it stays 1 when no block falls within the window, as
  // with the default from and to of 0.
  double quietest_block = 1;   // RMS of the quietest 10 ms within [from, to) of listen()
  double highs = 0;            // energy of the left side's steps from sample to sample
  double total() const { return left + right; }
};

class LoopbackTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    auto backend = OpenAlBackend::open_loopback(kRate);
    ASSERT_TRUE(backend) << "OpenAL Soft has no loopback device";
    // The pointer has to be taken before the move below hands the backend to the audio system.
    // From then on it is only borrowed, and setting another backend would leave it dangling.
    device = backend.get();
    app->audio().set_backend(std::move(backend));
    // The effect is one take of the explosion, so each play is the same sound.
    add_scene("s", R"({"objects": [
      {"name": "Effect", "components": [{"type": "AudioSource", "clip": "explosion_1"}]},
      {"name": "Click", "components": [{"type": "AudioSource", "clip": "click", "group": "interface"}]},
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "mission_music", "group": "music", "loop": true}]},
      {"name": "Missing", "components": [{"type": "AudioSource", "clip": "no_such_clip"}]},
      {"name": "Knock", "components": [{"type": "AudioSource", "clip": "impact_wood_1"}]},
      {"name": "Boxed", "active": false, "position": [0, 1.6, -6], "components": [
        {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "AudioSource", "clip": "explosion_1"}]},
      {"name": "Wall", "active": false, "position": [0, 0, 3],
       "components": [{"type": "BoxCollider", "size": [20, 6, 0.3]}]},
      {"name": "Room", "position": [50, 0, 0], "children": [
        {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [6.4, 0.2, 7.4]}]},
        {"name": "Roof", "position": [0, 3.1, 0], "components": [{"type": "BoxCollider", "size": [6.4, 0.2, 7.4]}]},
        {"name": "East", "position": [3.1, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 7.4]}]},
        {"name": "West", "position": [-3.1, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 7.4]}]},
        {"name": "North", "position": [0, 1.5, 3.6], "components": [{"type": "BoxCollider", "size": [6.4, 3, 0.2]}]},
        {"name": "South", "position": [0, 1.5, -3.6], "components": [{"type": "BoxCollider", "size": [6.4, 3, 0.2]}]}
      ]}
    ]})");
    start("s");
  }

  // Renders `seconds` of the mix with the listener at `ear` turned by `facing`, updating the
  // audio once a block as the game does once a frame.
  Heard listen(double seconds, Quat facing = {}, double from = 0, double to = 0) {
    Heard h;
    float last = 0;
    // Rounded, because a product such as 0.29 * 100 lands just under the whole number and a plain
    // cast would drop a block.
    int blocks = static_cast<int>(std::lround(seconds * 100));
    for (int b = 0; b < blocks; ++b) {
      // The update comes before the render, so the listener's place and any change to a source
      // count from this very block.
      app->audio().update(ear, facing, 0.01);
      std::vector<float> mix = device->render(kBlock);
      double block_energy = 0;
      for (int i = 0; i < kBlock; ++i) {
        // The mix is interleaved stereo: frame i has its left sample at 2i and its right one at 2i
        // + 1.
        float l = mix[2 * i], r = mix[2 * i + 1];
        h.left += l * l;
        h.right += r * r;
        block_energy += l * l + r * r;
        // Only the very first sample has no predecessor. Since `last` lives outside the block
        // loop, the step across each block boundary is counted too.
        if (i > 0 || b > 0) h.highs += (l - last) * (l - last);  // the step from sample to sample: mostly highs
        last = l;
        // The end of the frame is taken, hence the + 1: the last frame of block 49 gives (49 * 441
        // + 440 + 1) / 44100 = 0.5 s.
        if (std::max(std::abs(l), std::abs(r)) > kAudible) h.end = (b * kBlock + i + 1) / double(kRate);
      }
      double at = b / 100.0;
      // A block belongs to the window by its start time. The mean is over 2 * kBlock values
      // because block_energy adds up both channels.
      if (at >= from && at < to) h.quietest_block = std::min(h.quietest_block, std::sqrt(block_energy / (2 * kBlock)));
    }
    return h;
  }

  // Moves the one Effect object and returns its source, so that a caller can place and play in one
  // expression. The object keeps that place until the next call.
  AudioSource& effect_at(Vec3 position) {
    object("Effect")->transform.local_position = position;
    return get<AudioSource>("Effect");
  }

  OpenAlBackend* device = nullptr;
  Vec3 ear;
};

TEST_F(LoopbackTest, AnEffectIsLouderOnTheSideOfTheListenerItIsOn) {
  // Facing -z puts the world's -x on the listener's right, so the same spot that was heard on the
  // left must change sides.
  const Quat turned_round = Quat::look_rotation({0, 0, -1});
  struct Case {
    const char* name;
    Vec3 at;
    Quat facing;
    bool left;
  } cases[] = {
      {"to the left", {-3, 0, 0}, {}, true},
      {"to the right", {3, 0, 0}, {}, false},
      {"to the left, listener turned round", {-3, 0, 0}, turned_round, false},
      {"ahead and right", {2, 0, 5}, {}, false},
  };
  for (const Case& c : cases) {
    effect_at(c.at).play();
    Heard h = listen(1.0, c.facing);
    if (c.left)
      EXPECT_GT(h.left, 3 * h.right) << c.name;
    else
      EXPECT_GT(h.right, 3 * h.left) << c.name;
    // Without the stop, what is left of this play could spill into the next case, which may expect
    // the other side.
    get<AudioSource>("Effect").stop();
  }
}

TEST_F(LoopbackTest, APlayingEffectFollowsItsObject) {
  effect_at({-3, 0, 0}).play();
  run_frames(1);
  // The sound is already playing on the left here. A position read only at play() would keep it
  // there, and the check below would fail.
  object("Effect")->transform.local_position = {3, 0, 0};
  run_frames(1);
  Heard h = listen(1.0);
  EXPECT_GT(h.right, 3 * h.left);
}

TEST_F(LoopbackTest, AnEffectTwiceAsFarIsQuieter) {
  effect_at({0, 0, 4}).play();
  double near = listen(1.7).total();
  effect_at({0, 0, 8}).play();
  double far = listen(1.7).total();
  // Inverse-distance fall-off: half the amplitude, a quarter of the energy.
  EXPECT_NEAR(near / far, 4.0, 0.5);
}

TEST_F(LoopbackTest, PitchTwoPlaysAClipInHalfTheTime) {
  auto& effect = effect_at({0, 0, 1});
  effect.play();
  double normal = listen(2.0).end;
  effect.set_pitch(2);
  effect.play();
  double fast = listen(2.0).end;
  // Guards the comparison below: if nothing were heard, both ends would be 0 and half of 0 would
  // match.
  ASSERT_GT(normal, 1.0);
  EXPECT_NEAR(fast, normal / 2, 0.02);
}

TEST_F(LoopbackTest, TheVolumeSettingsMultiply) {
  auto& audio = app->audio();
  auto& click = get<AudioSource>("Click");
  auto loudness = [&] {
    click.play();
    // The root turns energy into amplitude, so a volume of 0.5 measures as 0.5 and not as 0.25.
    return std::sqrt(listen(0.2).total());
  };
  double full = loudness();
  // Every case divides by this loudness, so it must not be 0.
  ASSERT_GT(full, 0);
  struct Case {
    const char* name;
    std::function<void()> set;
    double expected;  // of the full amplitude
  } cases[] = {
      {"game's volume", [&] { audio.set_global_volume(0.5f); }, 0.5},
      {"master", [&] { audio.set_master_volume(0.5f); }, 0.5},
      {"interface", [&] { audio.set_group_volume(AudioGroup::interface, 0.5f); }, 0.5},
      {"source", [&] { click.volume = 0.5f; }, 0.5},
      {"another group's volume", [&] { audio.set_group_volume(AudioGroup::effects, 0); }, 1},
      {"all four",
       [&] {
         // Four halvings of the amplitude multiply to 0.5^4 = 1/16, which shows that no stage
         // replaces another.
         audio.set_global_volume(0.5f);
         audio.set_master_volume(0.5f);
         audio.set_group_volume(AudioGroup::interface, 0.5f);
         click.volume = 0.5f;
       },
       1.0 / 16},
      {"master down", [&] { audio.set_master_volume(0); }, 0},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_NEAR(loudness() / full, c.expected, 0.01) << c.name;
    // Everything a case may have changed goes back to full, so that each case is measured against
    // the same `full` and on its own.
    audio.set_global_volume(1);
    audio.set_master_volume(1);
    for (AudioGroup g : {AudioGroup::effects, AudioGroup::music, AudioGroup::interface}) audio.set_group_volume(g, 1);
    click.volume = 1;
  }
}

TEST_F(LoopbackTest, MusicStreamsAndLoopsWithoutAGap) {
  double length = app->audio().clip_length("mission_music");
  ASSERT_GT(length, 5);
  get<AudioSource>("Music").play();
  // Rendering runs half a second past the clip's end, and the window reaches 0.3 s to either side
  // of the seam.
  Heard h = listen(length + 0.5, {}, length - 0.3, length + 0.3);
  EXPECT_GT(h.quietest_block, kAudible) << "a silent 10 ms around the loop's seam";
  // Still audible at the end of the run, so the music went round instead of stopping at `length`.
  // The tolerance is just over one 10 ms block.
  EXPECT_NEAR(h.end, length + 0.5, 0.011);
}

TEST_F(LoopbackTest, TheReverbFollowsTheListenerIntoARoomAndOut) {
  auto knock_heard_at = [&](Vec3 at) {
    ear = at;
    listen(1.0);  // long enough to take in the place and crossfade to it
    object("Knock")->transform.local_position = at + Vec3{0, 0, 1};
    get<AudioSource>("Knock").play();
    return listen(2.5);
  };
  Heard outside = knock_heard_at({0, 1.6f, 0});
  EXPECT_EQ(app->audio().room(), Room::outdoors);
  // The ear now stands inside the Room object. Its side walls are centred 3.1 m out and 0.2 m
  // thick, which leaves 6 m between them; in the same way it is 7 m deep and 3 m high.
  Heard inside = knock_heard_at({50, 1.6f, 0});
  EXPECT_EQ(app->audio().room(), Room::small_room);
  Heard out_again = knock_heard_at({0, 1.6f, 0});
  EXPECT_EQ(app->audio().room(), Room::outdoors);
  double knock = app->audio().clip_length("impact_wood_1");
  EXPECT_LT(outside.end, knock + 0.05) << "the open air adds no tail";
  EXPECT_GT(inside.end, outside.end + 0.4) << "the room rings on";
  // The tail is gone again outdoors, so the room's reverb does not stay on after the listener
  // leaves.
  EXPECT_NEAR(out_again.end, outside.end, 0.02);
}

TEST_F(LoopbackTest, AnEffectBehindAWallIsMuffled) {
  ear = {0, 1.6f, 0};
  // The default place is 6 m ahead, with the Wall at z 3 in between. The wall is 6 m high around y
  // 0, so it reaches up to 3 m and covers the ear's height of 1.6 m.
  auto heard = [&](Vec3 at = {0, 1.6f, 6}) {
    effect_at(at).play();
    Heard h = listen(1.7);
    get<AudioSource>("Effect").stop();
    return h;
  };
  Heard open = heard();
  object("Wall")->set_active(true);
  Heard walled = heard();
  EXPECT_LT(walled.total(), 0.5 * open.total());
  EXPECT_LT(walled.highs, 0.1 * open.highs) << "the wall takes the highs";
  object("Wall")->set_active(false);
  // Measured once more with the wall gone, to show that the muffling lifts for the same source.
  Heard clear = heard();
  EXPECT_NEAR(clear.total() / open.total(), 1, 0.05);
  // A thing's own colliders are no wall to its sound (a generator's housing, a drum going up).
  Heard free = heard({0, 1.6f, -6});
  // Activated only after `free` was measured: its collider surrounds the spot where Effect has
  // just played, and to that sound it would be another object's collider.
  object("Boxed")->set_active(true);
  get<AudioSource>("Boxed").play();
  EXPECT_NEAR(listen(1.7).total() / free.total(), 1, 0.05);
}

TEST_F(LoopbackTest, HeadRelatedFilteringIsASetting) {
  app->audio().set_hrtf(HrtfMode::on);
  EXPECT_TRUE(device->hrtf_enabled());
  app->audio().set_hrtf(HrtfMode::off);
  EXPECT_FALSE(device->hrtf_enabled());
  app->audio().set_hrtf(HrtfMode::automatic);
  EXPECT_FALSE(device->hrtf_enabled()) << "a loopback device is not headphones";
  // The setting keeps what the device was made with: still stereo at the same rate.
  effect_at({3, 0, 0}).play();
  Heard h = listen(0.5);
  EXPECT_GT(h.right, 3 * h.left);
}

TEST_F(LoopbackTest, AMissingClipPlaysNothing) {
  get<AudioSource>("Missing").play();
  // Exactly 0 and not merely inaudible, since nothing else is playing in the scene.
  EXPECT_EQ(listen(0.2).total(), 0);
}

using NoAudioDeviceTest = fl::testing::AppTest;

TEST_F(NoAudioDeviceTest, TheGameIsSilentWithTheClipsTimedAsBefore) {
  ::testing::internal::CaptureStderr();
  auto backend = OpenAlBackend::open("no such device");
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(backend);
  EXPECT_EQ(printed, "") << "driver noise on the terminal";
  EXPECT_EQ(std::count(log().lines().begin(), log().lines().end(), "no audio device: playing without sound"), 1);

  add_scene("s", R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "mission_music", "group": "music"}]}
  ]})");
  start("s");
  EXPECT_NEAR(app->audio().clip_length("mission_music"), 19.2, 0.001);  // eight bars at 100 a minute
  auto& music = get<AudioSource>("Music");
  // At double pitch the 19.2 s clip lasts 9.6 s, so it must still be playing after 9.5 s and be
  // over after 9.7 s, even though no device consumes it.
  music.set_pitch(2);
  music.play();
  run_for(9.5);
  EXPECT_TRUE(music.is_playing());
  run_for(0.2);
  EXPECT_FALSE(music.is_playing());
}

}  // namespace
}  // namespace fl
