/*
 * Finds what a thing sounds like by searching its material and model names for known words.
 * ground_under() casts a short ray down to find the object stood on and hands it to
 * sound_surface_of(), which climbs to the nearest mesh and asks surface_in() about its names. An
 * empty result means that nothing was hit or no word fitted, and the caller has to choose a sound
 * itself.
 */
#include "framework/surface_sound.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"

namespace fw {

namespace {

// Words in material and model names, looked for in this order ("metal_sand" is metal).
const std::array<std::pair<std::string_view, SoundSurface>, 37> kLooks{{
    {"metal", SoundSurface::metal},       {"corrugated", SoundSurface::metal}, {"drum", SoundSurface::metal},
    {"truck", SoundSurface::metal},       {"container", SoundSurface::metal},  {"tank", SoundSurface::metal},
    {"fence", SoundSurface::metal},       {"hangar", SoundSurface::metal},     {"floodlight", SoundSurface::metal},
    {"forklift", SoundSurface::metal},    {"generator", SoundSurface::metal},  {"wood", SoundSurface::wood},
    {"plank", SoundSurface::wood},        {"crate", SoundSurface::wood},       {"barn", SoundSurface::wood},
    {"shed", SoundSurface::wood},         {"bark", SoundSurface::wood},        {"tree", SoundSurface::wood},
    {"concrete", SoundSurface::concrete}, {"asphalt", SoundSurface::concrete}, {"stone", SoundSurface::concrete},
    {"brick", SoundSurface::concrete},    {"plaster", SoundSurface::concrete}, {"rock", SoundSurface::concrete},
    {"roof", SoundSurface::concrete},     {"house", SoundSurface::concrete},   {"chapel", SoundSurface::concrete},
    {"office", SoundSurface::concrete},   {"warehouse", SoundSurface::concrete}, {"storehouse", SoundSurface::concrete},
    {"wall", SoundSurface::concrete},     {"well", SoundSurface::concrete},    {"grass", SoundSurface::dirt},
    {"dirt", SoundSurface::dirt},         {"sand", SoundSurface::dirt},        {"gravel", SoundSurface::dirt},
    {"hills", SoundSurface::dirt},
}};

// The order of the table decides, not the place in the name: "wall_wood" is wood, since "wood" is
// listed before "wall". Words are found inside longer ones too, and case matters.
std::optional<SoundSurface> surface_in(const std::string& look) {
  for (const auto& [word, surface] : kLooks)
    if (look.find(word) != std::string::npos) return surface;
  return std::nullopt;
}

}  // namespace

const char* surface_name(SoundSurface surface) {
  switch (surface) {
    case SoundSurface::dirt:
      return "dirt";
    case SoundSurface::concrete:
      return "concrete";
    case SoundSurface::wood:
      return "wood";
    case SoundSurface::metal:
      return "metal";
    case SoundSurface::body:
      return "body";
  }
  return "concrete";
}

std::optional<SoundSurface> sound_surface_of(const fl::SceneObject& object) {
  // Only the object's own tag is looked at, not its parents', and it goes before any look.
  if (object.tag == "Flesh") return SoundSurface::body;
  for (const fl::SceneObject* o = &object; o; o = o->parent())
    if (auto* look = o->get_component<fl::MeshRenderer>()) {
      if (auto s = surface_in(look->material)) return s;
      // The model is asked only when the material says nothing. The climb ends at this mesh either
      // way, so a parent's look never answers for a child that has its own.
      return surface_in(look->model);
    }
  return std::nullopt;
}

std::optional<SoundSurface> ground_under(fl::PhysicsWorld& physics, const fl::SceneObject& self, const fl::Vec3& feet) {
  constexpr float kAbove = 0.3f;
  // The ray starts 0.3 above the feet, so that feet slightly sunk into the ground still find it,
  // and is 0.6 long: for feet at height 2 it runs from 2.3 down to 1.7.
  auto hit = physics.raycast(feet + fl::Vec3{0, kAbove, 0}, {0, -1, 0}, 2 * kAbove, fl::default_raycast_layers(), &self);
  if (!hit) return std::nullopt;
  return sound_surface_of(hit->collider->object());
}

}  // namespace fw
