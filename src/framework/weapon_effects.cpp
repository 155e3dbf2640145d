/*
 * Turns shots, hits and explosions into particles, light, marks and wrecks. The constant bursts
 * describe each look; emit() copies one, places and aims it, and hands it to a particle system:
 * glow for fire and sparks, haze for smoke and dust, in_hand for the held gun's flash. Marks go to
 * the ObjectPool that keeps them, if there is one. bursts_ links two of the calls: explosion_at()
 * advances it and leave_wreck() derives the wreck's pose from it.
 */
#include "framework/weapon_effects.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/lights.h"
#include "engine/render/matrix.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "framework/object_pool.h"
#include "framework/surface_sound.h"
#include "framework/view_shake.h"

namespace fw {

namespace {

// Across the dark middle; the faint rim around it is about twice as wide.
constexpr float kMarkSize = 0.06f, kScorchSize = 1.6f;
constexpr fl::Color kMarkColor{0.05f, 0.045f, 0.04f, 0.9f}, kScorchColor{0.04f, 0.035f, 0.03f, 0.6f};

// The looks: bursts, placed and aimed where they happen.
using Burst = fl::ParticleBurst;
// Negative gravity makes the fire rise, while drag soon slows its outward rush. The end colour has
// zero opacity, so particles fade out instead of vanishing at once.
const Burst kFireball{.count = 26,
                      .spread = 2,
                      .speed_min = 1,
                      .speed_max = 6,
                      .size_min = 1,
                      .size_max = 2.2f,
                      .grow = 1.8f,
                      .life_min = 0.35f,
                      .life_max = 0.6f,
                      .start_color = {1, 0.62f, 0.22f, 0.45f},
                      .end_color = {0.7f, 0.16f, 0.02f, 0},
                      .gravity = -2,
                      .drag = 3,
                      .jitter = 0.6f};
// The shortest-lived smoke lasts 2.4 s, four times the longest-lived flame, so it still hangs
// there after the fire has gone.
const Burst kSmoke{.count = 30,
                   .spread = 0.8f,
                   .speed_min = 0.6f,
                   .speed_max = 2.2f,
                   .size_min = 1.6f,
                   .size_max = 2.8f,
                   .grow = 2.5f,
                   .life_min = 2.4f,
                   .life_max = 3,
                   .start_color = {0.13f, 0.12f, 0.11f, 0.9f},
                   .end_color = {0.42f, 0.4f, 0.38f, 0},
                   .gravity = -0.8f,
                   .drag = 0.5f,
                   .jitter = 0.9f};
const Burst kMuzzleFlash{.count = 3,
                         .spread = 0.3f,
                         .speed_min = 0.3f,
                         .speed_max = 1,
                         .size_min = 0.05f,
                         .size_max = 0.1f,
                         .grow = 1.5f,
                         .life_min = 0.04f,
                         .life_max = 0.055f,  // two or three frames
                         .start_color = {1, 0.9f, 0.55f, 1},
                         .end_color = {1, 0.5f, 0.1f, 0}};
// Falls at full gravity and has no drag set, unlike the dusts, so the sparks fly in arcs.
const Burst kSparks{.count = 10,
                    .spread = 0.9f,
                    .speed_min = 2,
                    .speed_max = 6,
                    .size_min = 0.015f,
                    .size_max = 0.03f,
                    .life_min = 0.15f,
                    .life_max = 0.35f,
                    .start_color = {1, 0.85f, 0.4f, 1},
                    .end_color = {1, 0.4f, 0.05f, 0},
                    .gravity = 9.8f,
                    .stretch = 0.03f};
// Thinner than the stone dust, with 3 particles against 8, because on metal the sparks are the
// main sign of the hit.
const Burst kPaintDust{.count = 3,
                       .spread = 0.9f,
                       .speed_min = 0.3f,
                       .speed_max = 1,
                       .size_min = 0.06f,
                       .size_max = 0.1f,
                       .grow = 2,
                       .life_min = 0.3f,
                       .life_max = 0.5f,
                       .start_color = {0.5f, 0.5f, 0.5f, 0.5f},
                       .end_color = {0.6f, 0.6f, 0.6f, 0},
                       .gravity = 1,
                       .drag = 2};
const Burst kStoneDust{.count = 8,
                       .spread = 0.7f,
                       .speed_min = 0.5f,
                       .speed_max = 2,
                       .size_min = 0.08f,
                       .size_max = 0.16f,
                       .grow = 2.5f,
                       .life_min = 0.5f,
                       .life_max = 0.9f,
                       .start_color = {0.62f, 0.55f, 0.44f, 0.8f},
                       .end_color = {0.7f, 0.64f, 0.55f, 0},
                       .gravity = 2,
                       .drag = 2};
// Grit struck hard glows for a moment too.
const Burst kGrit{.count = 4,
                  .spread = 0.9f,
                  .speed_min = 2,
                  .speed_max = 5,
                  .size_min = 0.012f,
                  .size_max = 0.022f,
                  .life_min = 0.1f,
                  .life_max = 0.25f,
                  .start_color = {1, 0.8f, 0.45f, 1},
                  .end_color = {1, 0.45f, 0.1f, 0},
                  .gravity = 9.8f,
                  .stretch = 0.02f};
// Used alone on flesh: impact() adds neither sparks nor a mark there.
const Burst kPuff{.count = 6,
                  .spread = 0.8f,
                  .speed_min = 0.3f,
                  .speed_max = 1.2f,
                  .size_min = 0.08f,
                  .size_max = 0.14f,
                  .grow = 2,
                  .life_min = 0.25f,
                  .life_max = 0.45f,
                  .start_color = {0.25f, 0.05f, 0.04f, 0.85f},
                  .end_color = {0.2f, 0.04f, 0.03f, 0},
                  .gravity = 1,
                  .drag = 2};

// The burst is taken by value, so setting its place and direction leaves the shared constant
// unchanged. A system that is not set simply shows nothing, which lets callers pass their
// references untested.
void emit(fl::ParticleSystem* into, fl::ParticleBurst burst, const fl::Vec3& at, const fl::Vec3& towards = {0, 1, 0}) {
  if (!into) return;
  burst.position = at;
  burst.direction = towards;
  into->emit(burst);
}

}  // namespace

Surface surface_of(const fl::SceneObject& object) {
  std::optional<SoundSurface> s = sound_surface_of(object);
  // An empty answer equals neither value, so an object with no known surface falls through to
  // stone, as does every surface other than body and metal.
  return s == SoundSurface::body ? Surface::flesh : s == SoundSurface::metal ? Surface::metal : Surface::stone;
}

void WeaponEffects::explosion_at(const fl::Vec3& position, const fl::SceneObject* exploded) {
  // Counted even when no explosion_effect is set, since leave_wreck() varies its pose by this
  // number.
  ++bursts_;
  if (fl::SceneObject* effect = explosion_effect.get()) {
    effect->transform.set_position(position);
    effect->set_active(false);  // restarts a burst still showing
    effect->set_active(true);
    if (auto* light = effect->get_component<fl::PointLight>()) light->flash(6);
    // Calls end_burst() by the name that describe() registers, so the two strings have to match.
    call_later("end_burst", effect_time);
  }
  emit(glow.get(), kFireball, position + fl::Vec3{0, 0.8f, 0});
  emit(haze.get(), kSmoke, position + fl::Vec3{0, 1.2f, 0});
  if (auto* shake = view_shake.get()) {
    float d = fl::distance(shake->transform().position(), position);
    // Falls from 1 at the blast to 0 at shake_range, and the strength uses its square so that it
    // drops quickly with distance. With a range of 35 and a blast 17.5 away, near is 0.5 and the
    // call is shake(0.75, 0.5); at 35 or beyond there is no shake.
    float near = std::clamp(1 - d / shake_range, 0.0f, 1.0f);
    if (near > 0) shake->shake(3 * near * near, 0.3f + 0.4f * near);
  }
  // Starts half a metre up, so a blast placed right on the floor still finds it. With a length of
  // 3 the ray reaches 2.5 below the position; a blast higher than that leaves no scorch.
  auto ground =
      app().physics().raycast(position + fl::Vec3{0, 0.5f, 0}, {0, -1, 0}, 3, fl::default_raycast_layers(), exploded);
  if (auto* pool = ObjectPool::keeping_marks(); pool && ground && ground->collider->object().tag != "Flesh")
    pool->place_mark(ground->collider->object(), ground->point, ground->normal, kScorchSize, kScorchColor);
}

void WeaponEffects::shot(const fl::Vec3& muzzle, const fl::Vec3& end, bool tracer, bool held) {
  // Taken from the muzzle to the end point rather than from the eye, so flash and tracer line up
  // with the gun yet lead to where the ray ended.
  fl::Vec3 dir = (end - muzzle).normalized();
  fl::Vec3 flash_at = muzzle + dir * 0.06f;
  if (fl::ParticleSystem* hand = in_hand.get(); held && hand && hand->local) {
    // Kept on the gun as it kicks: in the space of the object that carries the flash.
    const fl::Transform& t = hand->transform();
    fl::Quat q = t.rotation();
    // Negating x, y and z inverts a unit quaternion. Subtracting the position and then rotating by
    // this inverse takes a world point into the carrier's space; a direction needs only the
    // rotation.
    fl::Quat back{q.w, -q.x, -q.y, -q.z};
    emit(hand, kMuzzleFlash, back.rotate(flash_at - t.position()), back.rotate(dir));
  } else {
    emit((held ? in_hand : glow).get(), kMuzzleFlash, flash_at, dir);
  }
  if (auto* light = muzzle_light.get()) {
    // One light serves every gun, so each shot moves it to its own muzzle before flashing it.
    light->transform().set_position(muzzle + dir * 0.2f);
    light->flash(1.6f);
  }
  if (!tracer || !glow) return;
  // A streak that flies the round's path and is gone on arrival: at a visible speed, and slower
  // on a short path so that it shows for a few frames.
  constexpr float kTracerSpeed = 300, kTracerStart = 1.5f, kTracerSeconds = 0.05f, kTracerLength = 0.025f;
  // The streak starts 1.5 ahead of the muzzle, so only the rest of the way counts, with a floor of
  // 0.5 that keeps the path positive for a target closer than that.
  float path = std::max(fl::distance(muzzle, end) - kTracerStart, 0.5f);
  fl::Particle streak;
  streak.position = muzzle + dir * kTracerStart;
  // A path of 60 takes 0.2 s at full speed. A path of 6 would take 0.02 s, so its life is raised
  // to 0.05 s and its speed comes out as 120; paths under 15 are slowed this way.
  streak.life = std::max(path / kTracerSpeed, kTracerSeconds);
  // Speed times life equals the path, so the streak dies just as it arrives.
  streak.velocity = dir * (path / streak.life);
  streak.stretch = kTracerLength;
  streak.size = streak.end_size = 0.03f;
  streak.start_color = {1, 0.85f, 0.5f, 1}, streak.end_color = {1, 0.7f, 0.35f, 0.8f};
  glow->add(streak);
}

void WeaponEffects::impact(const fl::RaycastHit& hit) {
  fl::SceneObject& surface = hit.collider->object();
  Surface kind = surface_of(surface);
  // Lifted slightly off the surface so that the particles start outside it; the mark below uses
  // the exact hit point.
  fl::Vec3 at = hit.point + hit.normal * 0.03f;
  switch (kind) {
    case Surface::metal:
      emit(glow.get(), kSparks, at, hit.normal);
      emit(haze.get(), kPaintDust, at, hit.normal);
      break;
    case Surface::stone:
      emit(haze.get(), kStoneDust, at, hit.normal);
      emit(glow.get(), kGrit, at, hit.normal);
      break;
    case Surface::flesh:
      emit(haze.get(), kPuff, at, hit.normal);
      break;
  }
  // Flesh takes no bullet mark, just as explosion_at() leaves no scorch on objects tagged "Flesh".
  if (kind == Surface::flesh) return;
  if (auto* pool = ObjectPool::keeping_marks()) pool->place_mark(surface, hit.point, hit.normal, kMarkSize, kMarkColor);
}

void WeaponEffects::leave_wreck(const fl::SceneObject& shape) {
  const auto* look = shape.get_component<fl::MeshRenderer>();
  if (!look) return;
  // At the top of the scene: what it stood in may go with the blast.
  fl::SceneObject& wreck = scenes().instantiate(wreck_template);
  auto* burnt = wreck.get_component<fl::MeshRenderer>();
  if (!burnt) {
    // The template has to carry a MeshRenderer to receive the look; without one the new object is
    // removed again, so no empty wreck stays in the scene.
    wreck.destroy();
    return;
  }
  burnt->mesh = look->mesh;
  burnt->model = look->model;
  burnt->material = look->material;
  burnt->color = {0.17f, 0.15f, 0.13f, 1};
  // Slumped to its base and leant a little, a different way each time. A simple mesh is centred
  // on its object, a model stands on its origin.
  fl::Mat4 m = fl::world_matrix(shape);
  // The length of a column of the world matrix is the scale along that axis, parents included. The
  // wreck has no parent, so this world scale can serve as its local one: (2, 1, 2) becomes (2.1,
  // 0.6, 2.1).
  auto stretch = [&](int c) { return fl::Vec3{m(0, c), m(1, c), m(2, c)}.length(); };
  fl::Vec3 scale{stretch(0), stretch(1), stretch(2)};
  wreck.transform.local_scale = {scale.x * 1.05f, scale.y * 0.6f, scale.z * 1.05f};
  // The lean cycles through 4, 7 and 10 degrees and the turn through 0 to 160 in steps of 40, so a
  // pose returns only after 15 bursts. With no random numbers, the same order of blasts gives the
  // same wrecks.
  float lean = 4.0f + 3.0f * static_cast<float>(bursts_ % 3);
  wreck.transform.set_rotation(shape.transform.rotation() *
                               fl::Quat::from_euler_degrees({lean, 40.0f * static_cast<float>(bursts_ % 5), 0}));
  // A centred mesh of height 1 reaches 0.5 below its centre, but only 0.3 once squashed to 0.6;
  // lowering it by 0.2 puts its base back on the ground. A model already stands on its origin.
  float sink = look->model.empty() ? 0.2f * scale.y : 0;
  wreck.transform.set_position(shape.transform.position() - shape.transform.up() * sink);
}

void WeaponEffects::end_burst() {
  if (explosion_effect) explosion_effect->set_active(false);
}

void WeaponEffects::describe(fl::TypeBuilder<WeaponEffects>& t) {
  t.field("explosion_effect", &WeaponEffects::explosion_effect);
  t.field("effect_time", &WeaponEffects::effect_time);
  t.field("glow", &WeaponEffects::glow);
  t.field("haze", &WeaponEffects::haze);
  t.field("in_hand", &WeaponEffects::in_hand);
  t.field("muzzle_light", &WeaponEffects::muzzle_light);
  t.field("view_shake", &WeaponEffects::view_shake);
  t.field("shake_range", &WeaponEffects::shake_range);
  t.field("wreck_template", &WeaponEffects::wreck_template);
  t.op("end_burst", &WeaponEffects::end_burst);
}
FL_REGISTER_COMPONENT(WeaponEffects)

}  // namespace fw
