/*
 * Rebuilds the list of blips from scratch each frame, turning the offset of each live marker into
 * the player's own axes and keeping those within range. With no player, or once the system is
 * disabled, the list is empty.
 */
#include "framework/minimap.h"

#include "engine/data/scene_manager.h"
#include "framework/player_controller.h"

namespace fw {

void MapSystem::on_frame() {
  blips_.clear();
  PlayerController* player = PlayerController::current();
  if (!player) return;
  fl::Transform& eye = player->transform();
  fl::Quat r = eye.rotation();
  // For a unit quaternion the conjugate is the inverse, so this needs no division.
  fl::Quat inverse{r.w, -r.x, -r.y, -r.z};
  for (MapMarker& marker : scenes().live<MapMarker>()) {
    if (marker.object().is_destroyed()) continue;
    fl::Vec3 offset = inverse.rotate(marker.transform().position() - eye.position());
    // Height is dropped before the range test, so a marker 10 m away and 60 m up still shows.
    offset.y = 0;
    if (offset.length() <= range) blips_.push_back({marker.color, offset, marker.marker_kind()});
  }
}

void MapSystem::on_disable() { blips_.clear(); }

void MapSystem::describe(fl::TypeBuilder<MapSystem>& t) { t.field("range", &MapSystem::range); }
FL_REGISTER_COMPONENT(MapSystem)

void MapMarker::describe(fl::TypeBuilder<MapMarker>& t) {
  t.field("color", &MapMarker::color);
  t.field("kind", &MapMarker::kind);
  t.check([](const MapMarker& m) {
    return m.kind == "enemy" || m.kind == "objective" ? std::string() : "kind: \"" + m.kind + "\" is neither \"enemy\" nor \"objective\"";
  });
}
FL_REGISTER_COMPONENT(MapMarker)

}  // namespace fw
