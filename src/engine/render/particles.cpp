/*
 * Runs short-lived particles on the CPU in a pool bounded by capacity. A burst is turned into
 * particles with random direction, speed, size and life, and each goes through add, which decides
 * between a new slot and a reused one. Every frame then ages and moves the live ones and drops
 * those whose life is over. Colour and size are not stored per frame but worked out from age when
 * asked for.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"

namespace fl {

namespace {

Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A direction within `spread` of `axis`: 0 the axis itself, 1 its hemisphere, 2 anywhere.
Vec3 scatter(Random& random, const Vec3& axis, float spread) {
  // A random unit vector scaled by the spread is added to the axis. At spread 1 the sum cannot
  // point behind the axis; if the two cancel out, the axis itself is used, since a zero vector has
  // no direction.
  Vec3 any{random.uniform(-1, 1), random.uniform(-1, 1), random.uniform(-1, 1)};
  if (any.length() < 1e-4f) any = axis;
  Vec3 d = axis + any.normalized() * spread;
  return d.length() < 1e-4f ? axis : d.normalized();
}

}  // namespace

Color Particle::color() const { return mix(start_color, end_color, std::clamp(age / life, 0.0f, 1.0f)); }
float Particle::current_size() const { return size + (end_size - size) * std::clamp(age / life, 0.0f, 1.0f); }

void ParticleSystem::on_create() { live_.reserve(static_cast<size_t>(std::max(capacity, 1))); }

void ParticleSystem::add(const Particle& p) {
  if (capacity <= 0) return;
  if (live_.size() < static_cast<size_t>(capacity)) {
    live_.push_back(p);
    return;
  }
  // Full: the slots are taken over in turn, which replaces the ones made longest ago.
  live_[replace_next_++ % live_.size()] = p;
}

void ParticleSystem::emit(const ParticleBurst& b) {
  Random& random = random_;
  Vec3 axis = b.direction.length() > 1e-4f ? b.direction.normalized() : Vec3{0, 1, 0};
  for (int i = 0; i < b.count; ++i) {
    Particle p;
    Vec3 offset{random.uniform(-1, 1), random.uniform(-1, 1), random.uniform(-1, 1)};
    p.position = b.position + offset * b.jitter;
    p.velocity = scatter(random, axis, b.spread) * random.uniform(b.speed_min, b.speed_max);
    p.start_color = b.start_color;
    p.end_color = b.end_color;
    p.size = random.uniform(b.size_min, b.size_max);
    p.end_size = p.size * b.grow;
    // The floor keeps life above zero, because color() and current_size() divide by it.
    p.life = std::max(random.uniform(b.life_min, b.life_max), 0.01f);
    p.gravity = b.gravity;
    p.drag = b.drag;
    p.stretch = b.stretch;
    add(p);
  }
}

void ParticleSystem::on_frame() {
  float dt = static_cast<float>(clock().frame_time());
  if (dt <= 0) return;
  for (auto& p : live_) {
    p.age += dt;
    p.velocity.y -= p.gravity * dt;
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. Drag 20 would give a factor of -1 and throw the
    // particle backwards, so the factor stops at 0.
    p.velocity = p.velocity * std::max(0.0f, 1 - p.drag * dt);
    p.position += p.velocity * dt;
  }
  // Survivors keep their order, and erasing keeps the vector's reserved memory for later bursts.
  auto spent = std::remove_if(live_.begin(), live_.end(), [](const Particle& p) { return p.age >= p.life; });
  live_.erase(spent, live_.end());
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
  t.field("capacity", &ParticleSystem::capacity);
  t.field("additive", &ParticleSystem::additive);
  t.field("first_person", &ParticleSystem::first_person);
  t.field("local", &ParticleSystem::local);
}
FL_REGISTER_COMPONENT(ParticleSystem)

}  // namespace fl
