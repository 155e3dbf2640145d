#pragma once
// Minimap: a MapSystem draws the MapMarkers around the player while it is enabled; a MapMarker
// sits on a child object of what it marks. Destroying the marker's object takes it off the map.
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "framework/marker_set.h"

namespace fw {

class MapMarker;

class MapSystem : public fl::Component {
 public:
  float range = 50;  // metres shown from the player to the map's edge

  // Markers seen at the last update: each one's colour and its position relative to the player
  // (x right, z forward). Blips are copies, so a marker destroyed since then leaves nothing dangling.
  struct Blip {
    fl::Color color;
    fl::Vec3 offset;
    MarkerKind kind;
  };
  const std::vector<Blip>& blips() const { return blips_; }

  static void describe(fl::TypeBuilder<MapSystem>& t);

 protected:
  void on_frame() override;
  void on_disable() override;

 private:
  std::vector<Blip> blips_;
};

class MapMarker : public fl::Component {
 public:
  fl::Color color{1, 0, 0, 1};
  std::string kind = "objective";  // or "enemy": which shape it takes among colour-blind-safe markers
  MarkerKind marker_kind() const { return kind == "enemy" ? MarkerKind::Enemy : MarkerKind::Objective; }
  static void describe(fl::TypeBuilder<MapMarker>& t);
};

}  // namespace fw
