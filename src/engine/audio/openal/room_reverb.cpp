/*
 * Turns a set of room weights into one reverb heard through a single effect slot. room_settings
 * gives each room's parameters, blend adds them up by weight, and RoomReverb::set writes the sum
 * into the effect and loads that into the slot. The slot's id stays the same throughout, so
 * sources already sending to it hear a change of room without being touched. The AL context the
 * object was made on has to be current for its whole life, destructor included.
 */
#include "engine/audio/openal/room_reverb.h"

#include <AL/al.h>
#include <AL/alc.h>
#define AL_ALEXT_PROTOTYPES
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <array>

namespace fl {

namespace {

// The rooms, in the order of Room: the open air not at all; a small room quickly; a hall for a
// second and a half; a warehouse's concrete and steel for four. Rooms are a little louder than
// the presets, so a player hears at once that he has gone inside.
EFXEAXREVERBPROPERTIES room_settings(Room room) {
  EFXEAXREVERBPROPERTIES r = EFX_REVERB_PRESET_PLAIN;
  switch (room) {
    case Room::outdoors:
      // Only the gain is silenced. The plain preset's other values, such as its decay time, still
      // count in a blend, so part of the sound of a doorway comes from them.
      r.flGain = 0;
      return r;
    case Room::small_room:
      r = EFX_REVERB_PRESET_ROOM;
      r.flDecayTime = 1.2f;  // bare plaster and stone ring longer than a furnished room
      break;
    case Room::hall:
      r = EFX_REVERB_PRESET_HALLWAY;
      break;
    case Room::warehouse:
      r = EFX_REVERB_PRESET_FACTORY_LARGEROOM;
      break;
  }
  // Shared by the three indoor rooms, so moving between them changes the character of the reverb
  // but not its overall gain.
  r.flGain = 0.5f;
  return r;
}

EFXEAXREVERBPROPERTIES blend(const RoomMix& mix) {
  // Starts from zeros, as each field is a running sum. Weights are used as given: when they add up
  // to 1, each result is an average lying between the rooms' own values. Half outdoors and half
  // small room gives a gain of 0.5 * 0 + 0.5 * 0.5 = 0.25.
  EFXEAXREVERBPROPERTIES out{};
  for (int r = 0; r < kRooms; ++r) {
    EFXEAXREVERBPROPERTIES s = room_settings(static_cast<Room>(r));
    // The mix is indexed by the Room value, so its weights must stand in the order of that enum.
    float w = mix[r];
    auto add = [w](float& into, float v) { into += w * v; };
    add(out.flDensity, s.flDensity);
    add(out.flDiffusion, s.flDiffusion);
    add(out.flGain, s.flGain);
    add(out.flGainHF, s.flGainHF);
    add(out.flGainLF, s.flGainLF);
    add(out.flDecayTime, s.flDecayTime);
    add(out.flDecayHFRatio, s.flDecayHFRatio);
    add(out.flDecayLFRatio, s.flDecayLFRatio);
    add(out.flReflectionsGain, s.flReflectionsGain);
    add(out.flReflectionsDelay, s.flReflectionsDelay);
    add(out.flLateReverbGain, s.flLateReverbGain);
    add(out.flLateReverbDelay, s.flLateReverbDelay);
    add(out.flEchoTime, s.flEchoTime);
    add(out.flEchoDepth, s.flEchoDepth);
    add(out.flModulationTime, s.flModulationTime);
    add(out.flModulationDepth, s.flModulationDepth);
    add(out.flAirAbsorptionGainHF, s.flAirAbsorptionGainHF);
    add(out.flHFReference, s.flHFReference);
    add(out.flLFReference, s.flLFReference);
    add(out.flRoomRolloffFactor, s.flRoomRolloffFactor);
  }
  // A switch cannot be averaged, so it is set outright for all blends.
  out.iDecayHFLimit = AL_TRUE;
  return out;
}

}  // namespace

RoomReverb::RoomReverb() {
  if (!alcIsExtensionPresent(alcGetContextsDevice(alcGetCurrentContext()), "ALC_EXT_EFX")) return;
  // Clears any older error. AL keeps the first error until it is asked for, so the one check below
  // covers all the calls in between.
  alGetError();
  alGenAuxiliaryEffectSlots(1, &slot_);
  alGenEffects(1, &effect_);
  alEffecti(effect_, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
  if (alGetError() != AL_NO_ERROR) {
    if (effect_) alDeleteEffects(1, &effect_);
    if (slot_) alDeleteAuxiliaryEffectSlots(1, &slot_);
    // Both ids go back to 0 together, so testing slot_ alone tells the other methods whether there
    // is an effect to work with.
    slot_ = effect_ = 0;
    return;
  }
  set({1, 0, 0, 0});
}

RoomReverb::~RoomReverb() {
  if (!slot_) return;
  // The slot lets go of the effect before either is deleted.
  alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
  alDeleteEffects(1, &effect_);
  alDeleteAuxiliaryEffectSlots(1, &slot_);
}

void RoomReverb::set(const RoomMix& mix) {
  if (!slot_) return;
  // Changing the effect's values is not heard by itself; the load into the slot at the end must
  // stay after all of them.
  EFXEAXREVERBPROPERTIES r = blend(mix);
  alEffectf(effect_, AL_EAXREVERB_DENSITY, r.flDensity);
  alEffectf(effect_, AL_EAXREVERB_DIFFUSION, r.flDiffusion);
  alEffectf(effect_, AL_EAXREVERB_GAIN, r.flGain);
  alEffectf(effect_, AL_EAXREVERB_GAINHF, r.flGainHF);
  alEffectf(effect_, AL_EAXREVERB_GAINLF, r.flGainLF);
  alEffectf(effect_, AL_EAXREVERB_DECAY_TIME, r.flDecayTime);
  alEffectf(effect_, AL_EAXREVERB_DECAY_HFRATIO, r.flDecayHFRatio);
  alEffectf(effect_, AL_EAXREVERB_DECAY_LFRATIO, r.flDecayLFRatio);
  alEffectf(effect_, AL_EAXREVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
  alEffectf(effect_, AL_EAXREVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
  alEffectf(effect_, AL_EAXREVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
  alEffectf(effect_, AL_EAXREVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
  alEffectf(effect_, AL_EAXREVERB_ECHO_TIME, r.flEchoTime);
  alEffectf(effect_, AL_EAXREVERB_ECHO_DEPTH, r.flEchoDepth);
  alEffectf(effect_, AL_EAXREVERB_MODULATION_TIME, r.flModulationTime);
  alEffectf(effect_, AL_EAXREVERB_MODULATION_DEPTH, r.flModulationDepth);
  alEffectf(effect_, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
  alEffectf(effect_, AL_EAXREVERB_HFREFERENCE, r.flHFReference);
  alEffectf(effect_, AL_EAXREVERB_LFREFERENCE, r.flLFReference);
  alEffectf(effect_, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
  alEffecti(effect_, AL_EAXREVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
  // A slot takes an effect's settings when it is loaded into it.
  alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
}

}  // namespace fl
