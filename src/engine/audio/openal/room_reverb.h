#pragma once
// The reverb every effect is sent through (OpenAL Soft's effects extension): one effect slot
// whose reverb is the rooms' settings blended by the listener's room mix. The open air adds
// none: the shots carry their own answer from the land around.
#include "engine/audio/acoustics.h"

namespace fl {

class RoomReverb {
 public:
  // Makes the slot on the current context; a device without the extension has no reverb.
  RoomReverb();
  ~RoomReverb();
  RoomReverb(const RoomReverb&) = delete;
  RoomReverb& operator=(const RoomReverb&) = delete;

  // The slot effects are sent to; 0 when there is none.
  unsigned slot() const { return slot_; }
  void set(const RoomMix& mix);

 private:
  unsigned slot_ = 0, effect_ = 0;
};

}  // namespace fl
