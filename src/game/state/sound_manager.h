#pragma once
// The game's one music manager: menu music, mission music and the button click, all governed
// by the saved "Sound" setting (0 plays, 1 is silent). The first one started survives scene loads.
#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "framework/class_instance.h"

class SoundManager : public fl::Component {
 public:
  static fw::KeepFirst<SoundManager> Instance;

  fl::Ref<fl::AudioSource> mainmenuBgMusic;
  fl::Ref<fl::AudioSource> gamePlayBgMusic;
  fl::Ref<fl::AudioSource> clickSound;

  void PlayBGMusic();
  void StopBGMusic();
  void PlayGamePlayMusic();
  void StopGamePlayMusic();
  void ClickSound();
  // The button click: plays when a manager exists, and does nothing otherwise.
  static void click();

  static void describe(fl::TypeBuilder<SoundManager>& t);

 protected:
  void on_first_frame() override;

 private:
  bool sound_on() const;
};
