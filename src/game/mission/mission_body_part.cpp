/*
 * Adds one to the shared head-shot count for each head shot the base class reports, and logs the
 * total.
 */
#include "game/mission/mission_body_part.h"

#include <string>

#include "engine/core/log.h"
#include "game/mission/level_handling.h"

using n_level_handeling::level_handeling;

FL_REGISTER_COMPONENT(MissionBodyPart)

void MissionBodyPart::on_head_shot(const fw::Hit&) {
  level_handeling::i_tot_headShot += 1;
  fl::log().write("HeadShoot " + std::to_string(level_handeling::i_tot_headShot));
  fl::log().write("HeadShoot");
}
