/*
 * Plays and stops the menu and mission music and the button click, reading the saved Sound setting
 * only when a sound is started, so a stop call works whatever the setting says.
 */
#include "game/state/sound_manager.h"

#include "engine/store/preference_store.h"
#include "game/state/keys.h"

fw::KeepFirst<SoundManager> SoundManager::Instance;

void SoundManager::describe(fl::TypeBuilder<SoundManager>& t) {
  t.field("mainmenuBgMusic", &SoundManager::mainmenuBgMusic);
  t.field("gamePlayBgMusic", &SoundManager::gamePlayBgMusic);
  t.field("clickSound", &SoundManager::clickSound);
  t.op("PlayBGMusic", &SoundManager::PlayBGMusic);
  t.op("StopBGMusic", &SoundManager::StopBGMusic);
  t.op("PlayGamePlayMusic", &SoundManager::PlayGamePlayMusic);
  t.op("StopGamePlayMusic", &SoundManager::StopGamePlayMusic);
  t.op("ClickSound", &SoundManager::ClickSound);
}
FL_REGISTER_COMPONENT(SoundManager)

void SoundManager::on_first_frame() {
  Instance.keep(*this);
  // Every start turns the music off, the discarded copy's too.
  prefs().set(keys::Sound, 1);
}

// The stored value is inverted, so the 1 written by on_first_frame keeps play calls silent until
// something stores 0.
bool SoundManager::sound_on() const { return prefs().get(keys::Sound) == 0; }

void SoundManager::PlayBGMusic() {
  if (sound_on()) mainmenuBgMusic->play();
}

void SoundManager::StopBGMusic() { mainmenuBgMusic->stop(); }

void SoundManager::PlayGamePlayMusic() {
  if (sound_on()) gamePlayBgMusic->play();
}

void SoundManager::StopGamePlayMusic() { gamePlayBgMusic->stop(); }

void SoundManager::ClickSound() {
  if (sound_on()) clickSound->play();
}

// Static, so callers need no manager of their own; Instance is tested first because none may have
// been kept yet.
void SoundManager::click() {
  if (Instance) Instance->ClickSound();
}
