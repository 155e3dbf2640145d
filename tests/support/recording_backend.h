#pragma once
// An audio backend that only writes down what it is asked to play, so a test can tell which
// sounds started, in which group, where and how.
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace fl::testing {

struct Played {
  std::string clip;  // the take's file name without its extension
  AudioGroup group;
  Vec3 position;
  float volume, pitch;
};

class RecordingBackend : public AudioBackend {
 public:
  explicit RecordingBackend(std::vector<Played>& played) : played_(played) {}
  void play(int, const VoiceStart& s) override {
    played_.push_back({s.clip->file.stem().string(), s.group, s.position, s.volume, s.pitch});
  }
  void stop(int) override {}
  void set_volume(int, float) override {}
  void set_position(int, const Vec3&) override {}
  void set_listener(const Vec3&, const Quat&) override {}
  void set_mix(const AudioMix&) override {}
  void update() override {}

 private:
  std::vector<Played>& played_;
};

}  // namespace fl::testing
