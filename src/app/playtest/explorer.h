#pragma once
// Where the playtest player has not looked yet: places every few metres over the level's walkable
// ground, on every storey, that it can walk to from where it starts. A place counts as looked at once the player has
// had it in view from close enough, or walked by it. When every place has been seen, it starts
// over: a player who has not found the enemy keeps looking.
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace fl {
class Application;
class SceneObject;
}  // namespace fl

namespace fl::playtest {

struct View;

class Explorer {
 public:
  // Lays the places out over the loaded level's ground, as far as the player can walk from `start`.
  void plan(const Vec3& start);
  bool planned() const { return planned_; }
  // Marks what the view shows (call now and then, it casts a ray per place nearby).
  void look(Application& app, const View& view, const Vec3& feet, const SceneObject* player);
  // The place it chose, until it is looked at; then the nearest not looked at yet, starting over
  // when none is left.
  std::optional<Vec3> next(const Vec3& feet);
  // The player could not get there: it is left out.
  void give_up(const Vec3& place);
  int places() const { return static_cast<int>(places_.size()); }

 private:
  struct Place {
    Vec3 at;
    bool seen = false;
    bool unreachable = false;
  };
  std::vector<Place> places_;
  std::size_t heading_for_ = 0;  // the place it chose last
  bool planned_ = false;
};

}  // namespace fl::playtest
