/*
 * Answers rays, sphere sweeps and sphere overlaps against the Bullet world. A query first places
 * the bodies of objects that moved, then tests candidates through one shared filter, and finds the
 * collider through the entry behind the body Bullet reports. A cast region gathers the bodies in a
 * box once; its sweeps test that list while a counter shows it is current, and otherwise go to the
 * whole world. The gathered list and the tree-walk stack are shared, so queries must not run at
 * the same time.
 */
#include <algorithm>

#include "engine/physics/physics_world_impl.h"

namespace fl {

// Bullet's group check runs first; accepts then applies the layer mask, refuses triggers and skips
// the ignored subtree. ray_walk has to call needsCollision itself, since rayTestSingle does not.
struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
  RayFilter(const btVector3& from, const btVector3& to, LayerMask m, const SceneObject* i)
      : ClosestRayResultCallback(from, to), mask(m), ignore(i) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestRayResultCallback::needsCollision(proxy) &&
           PhysicsWorld::Impl::accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, false, ignore);
  }
  LayerMask mask;
  const SceneObject* ignore;
};

namespace {

// A null root ignores nothing. The walk starts at the object itself, so the root's own colliders
// are skipped too.
bool below(const SceneObject& object, const SceneObject* root) {
  if (!root) return false;
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// What a sphere moving from `from` by `move` meets of a box, worked out exactly where that is
// plain: a miss, or the flat part of a face (Bullet's box rounds its edges by its margin). Edges,
// corners and a sphere that starts touching are left to Bullet's general test.
struct BoxSweep {
  enum class Meets { Nothing, Face, Unsure } meets = Meets::Unsure;
  btScalar fraction = 0;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
};
const BoxSweep kMissesBox{BoxSweep::Meets::Nothing, 0, {0, 0, 0}, {0, 0, 0}};

// Shrinks the sphere to a point, grows the box by the radius and finds the part of the move (0 to
// 1) spent between all three pairs of faces. A slightly larger box is tracked alongside: a miss
// must miss the larger one, a face hit must meet the exact one, and what falls between is Unsure.
// With half extent 1, radius 0.5, start x -4 and move 5, reach is 1.5 and the x faces are crossed
// at 0.5 and 1.1.
BoxSweep sweep_sphere_at_box(const btBoxShape& box, const btTransform& place, const btVector3& from,
                             const btVector3& move, btScalar radius) {
  // Bullet counts a sphere that passes within this of a shape as touching it.
  constexpr btScalar kTouchSlack = 0.001f;
  const btVector3 p = place.invXform(from), d = place.getBasis().transpose() * move;
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT, enter_loose = -BT_LARGE_FLOAT, leave_loose = BT_LARGE_FLOAT;
  int axis = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar reach = half[i] + radius, loose = reach + kTouchSlack;
    // Without motion along this axis there is no crossing to work out, so the start decides:
    // outside the larger box is a miss, between the two is Unsure, inside leaves the other axes to
    // limit the move.
    if (btFabs(d[i]) < SIMD_EPSILON) {
      if (btFabs(p[i]) > loose) return kMissesBox;
      if (btFabs(p[i]) > reach) return {};
      continue;
    }
    const btScalar inv = 1 / d[i];
    btScalar near = (-reach - p[i]) * inv, far = (reach - p[i]) * inv;
    btScalar near_loose = (-loose - p[i]) * inv, far_loose = (loose - p[i]) * inv;
    if (near > far) std::swap(near, far), std::swap(near_loose, far_loose);
    // The point is inside the grown box once the last axis is entered, so that axis names the face
    // that is hit.
    if (near > enter) enter = near, axis = i;
    leave = std::min(leave, far);
    enter_loose = std::max(enter_loose, near_loose);
    leave_loose = std::min(leave_loose, far_loose);
  }
  if (enter_loose > leave_loose || leave_loose < 0 || enter_loose > 1) return kMissesBox;
  // Unsure when the sphere starts in contact, reaches the exact box just past the end, or grazes
  // the slack alone.
  if (enter < 0 || enter > 1 || enter > leave) return {};
  const btVector3 centre = p + d * enter;
  // A box grown by a radius has round edges, where this test has square ones. The hit holds only
  // over the flat part: with half extent 1 and margin 0.04, within 0.96 of the middle on the other
  // two axes.
  const btScalar flat = box.getMargin();
  for (int i = 0; i < 3; ++i)
    if (i != axis && btFabs(centre[i]) > half[i] - flat) return {};
  btVector3 normal(0, 0, 0);
  normal[axis] = d[axis] > 0 ? -1 : 1;
  btVector3 world_normal = place.getBasis() * normal;
  // The centre stops one radius off the face, so stepping back along the normal gives the contact
  // point: centre x -1.5, normal -1 and radius 0.5 give -1.
  return {BoxSweep::Meets::Face, enter, world_normal, place(centre) - world_normal * radius};
}

struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
  SweepFilter(const btVector3& from, const btVector3& to, LayerMask m, const SceneObject* i)
      : ClosestConvexResultCallback(from, to), mask(m), ignore(i) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestConvexResultCallback::needsCollision(proxy) &&
           PhysicsWorld::Impl::accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, false, ignore);
  }
  LayerMask mask;
  const SceneObject* ignore;
};

// Bullet may report several points for one body, so the map keeps one entry per collider, and its
// serial keys put them in creation order.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* p, LayerMask m, bool t) : probe(p), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* body = static_cast<btCollisionObject*>(proxy->m_clientObject);
    return body != probe && PhysicsWorld::Impl::accepts(body, mask, triggers, nullptr);
  }
  btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (pt.getDistance() > kTouching) return 0;
    const btCollisionObject* other =
        a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
    auto* e = static_cast<const PhysicsWorld::Impl::Entry*>(other->getUserPointer());
    if (e) found.insert({e->collider->serial(), e->collider});
    return 0;
  }
  const btCollisionObject* probe;
  LayerMask mask;
  bool triggers;
  std::map<std::uint64_t, Collider*> found;
};

}  // namespace

// place_moved comes first because the trees still hold the boxes from the last placing. The
// counter goes up because `gathered` is overwritten: a region made at 7 no longer matches once
// another gather makes it 8.
void PhysicsWorld::Impl::gather(const Vec3& min, const Vec3& max, LayerMask mask, const SceneObject* ignore) {
  place_moved();
  ++gathering;
  gathered.clear();
  const btDbvtVolume box = btDbvtVolume::FromMM(bt(min), bt(max));
  for (const btDbvt& set : broadphase.m_sets) {
    if (!set.m_root) continue;
    walk.assign(1, set.m_root);
    while (!walk.empty()) {
      const btDbvtNode* node = walk.back();
      walk.pop_back();
      if (!Intersect(node->volume, box)) continue;
      if (node->isinternal()) {
        walk.push_back(node->childs[0]);
        walk.push_back(node->childs[1]);
        continue;
      }
      auto* body = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
      if (accepts(body, mask, false, ignore)) gathered.push_back(body);
    }
  }
}

// `from` and `to` must differ, since the direction is normalised without a check; raycast sees to
// that. The callback's closest fraction shrinks as bodies are hit, which shortens the ray for the
// boxes still to come. `walk` is a stack, so the child pushed second is visited first.
void PhysicsWorld::Impl::ray_walk(const btVector3& from, const btVector3& to, RayFilter& cb) {
  constexpr btScalar kSlack = 0.001f;  // metres a branch may start past the nearest hit and still be entered
  const btTransform from_place(btQuaternion::getIdentity(), from), to_place(btQuaternion::getIdentity(), to);
  const btVector3 dir = (to - from).normalized();
  btVector3 inverse;
  unsigned signs[3];
  for (int i = 0; i < 3; ++i) {
    inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    signs[i] = inverse[i] < 0;
  }
  const btScalar length = dir.dot(to - from);
  // Whether the ray crosses the box before the nearest hit so far.
  auto crosses = [&](const btVector3& min, const btVector3& max) {
    const btVector3 bounds[2] = {min, max};
    btScalar enter = 1;
    // The limit is a length along the ray, as dir has length 1. On a 20 m ray with a hit at
    // fraction 0.25, boxes that start beyond 5.001 m are skipped; before any hit the limit is the
    // full 20 m.
    return btRayAabb2(from, inverse, signs, bounds, enter, 0, std::min(length, cb.m_closestHitFraction * length + kSlack));
  };
  for (const btDbvt& set : broadphase.m_sets) {
    if (!set.m_root) continue;
    walk.assign(1, set.m_root);
    while (!walk.empty()) {
      if (cb.m_closestHitFraction == 0) return;
      const btDbvtNode* node = walk.back();
      walk.pop_back();
      if (!crosses(node->volume.Mins(), node->volume.Maxs())) continue;
      if (node->isinternal()) {
        walk.push_back(node->childs[0]);
        walk.push_back(node->childs[1]);
        continue;
      }
      // A leaf's box in the tree reaches ahead of a moving body; its own box is the tight one.
      const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
      if (!crosses(proxy->m_aabbMin, proxy->m_aabbMax)) continue;
      auto* body = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (cb.needsCollision(body->getBroadphaseHandle()))
        btCollisionWorld::rayTestSingle(from_place, to_place, body, body->getCollisionShape(), body->getWorldTransform(),
                                        cb);
    }
  }
}

// `dir` must have length 1, or fraction times max_distance is not the distance travelled. The
// bodies passed the mask and ignore test when they were gathered, so a plain callback without a
// filter is enough.
std::optional<RaycastHit> PhysicsWorld::Impl::cast_gathered(const Vec3& origin, float radius, const Vec3& dir, float max_distance, const Vec3& lo, const Vec3& hi) const {
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), bt(origin)),
      to(btQuaternion::getIdentity(), bt(origin + dir * max_distance));
  btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
  const btVector3 cast_min = bt(lo), cast_max = bt(hi);
  for (btCollisionObject* body : gathered) {
    if (cb.m_closestHitFraction == 0) break;  // nothing comes nearer than touching at the start
    const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
    if (!TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, cast_min, cast_max)) continue;
    if (body->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      BoxSweep sweep = sweep_sphere_at_box(*static_cast<const btBoxShape*>(body->getCollisionShape()),
                                           body->getWorldTransform(), from.getOrigin(),
                                           to.getOrigin() - from.getOrigin(), radius);
      if (sweep.meets == BoxSweep::Meets::Nothing) continue;
      if (sweep.meets == BoxSweep::Meets::Face) {
        // Strictly nearer, so of two equal hits the one gathered first stays. The result goes into
        // the callback's own fields, where Bullet's tests of later bodies read the fraction as
        // their limit.
        if (sweep.fraction < cb.m_closestHitFraction) {
          cb.m_closestHitFraction = sweep.fraction;
          cb.m_hitCollisionObject = body;
          cb.m_hitNormalWorld = sweep.normal;
          cb.m_hitPointWorld = sweep.point;
        }
        continue;
      }
    }
    btCollisionWorld::objectQuerySingle(&sphere, from, to, body, body->getCollisionShape(), body->getWorldTransform(),
                                        cb, 0);
  }
  if (!cb.hasHit()) return std::nullopt;
  auto* e = static_cast<const Entry*>(cb.m_hitCollisionObject->getUserPointer());
  return RaycastHit{e->collider, fl_vec(cb.m_hitPointWorld), fl_vec(cb.m_hitNormalWorld.normalized()),
                    cb.m_closestHitFraction * max_distance};
}

// A body without an entry is refused. The trigger flag and the layer are read from the collider
// and its object, not from the entry's copies, so a change counts before the body is rebuilt.
bool PhysicsWorld::Impl::accepts(const btCollisionObject* body, LayerMask mask, bool include_triggers, const SceneObject* ignore) {
  auto* e = static_cast<const Entry*>(body->getUserPointer());
  if (!e) return false;
  const Collider& c = *e->collider;
  if (c.is_trigger && !include_triggers) return false;
  return mask.has(c.object().layer) && !below(c.object(), ignore);
}

// The direction may have any length but zero; it is scaled to 1 so that max_distance is in world
// units. A hit at fraction 0.25 of a 40 unit ray gives a distance of 10.
std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                                LayerMask mask, const SceneObject* ignore) {
  Vec3 dir = direction.normalized();
  if (dir.length() == 0 || max_distance <= 0) return std::nullopt;
  impl_->place_moved();
  btVector3 from = bt(origin), to = bt(origin + dir * max_distance);
  RayFilter cb(from, to, mask, ignore);
  impl_->ray_walk(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  auto* e = static_cast<const Impl::Entry*>(cb.m_collisionObject->getUserPointer());
  return RaycastHit{e->collider, fl_vec(cb.m_hitPointWorld), fl_vec(cb.m_hitNormalWorld.normalized()),
                    cb.m_closestHitFraction * max_distance};
}

// The distance returned is how far the centre travelled, not how far away the contact point lies.
std::optional<RaycastHit> PhysicsWorld::sphere_cast(const Vec3& origin, float radius, const Vec3& direction,
                                                    float max_distance, LayerMask mask, const SceneObject* ignore) {
  Vec3 dir = direction.normalized();
  if (dir.length() == 0 || max_distance <= 0 || radius <= 0) return std::nullopt;
  impl_->place_moved();
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), bt(origin)),
      to(btQuaternion::getIdentity(), bt(origin + dir * max_distance));
  SweepFilter cb(from.getOrigin(), to.getOrigin(), mask, ignore);
  impl_->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  auto* e = static_cast<const Impl::Entry*>(cb.m_hitCollisionObject->getUserPointer());
  return RaycastHit{e->collider, fl_vec(cb.m_hitPointWorld), fl_vec(cb.m_hitNormalWorld.normalized()),
                    cb.m_closestHitFraction * max_distance};
}

CastRegion PhysicsWorld::cast_region(const Vec3& min, const Vec3& max, LayerMask mask, const SceneObject* ignore) {
  impl_->gather(min, max, mask, ignore);
  return CastRegion(*this, min, max, mask, ignore, impl_->gathering);
}

std::optional<RaycastHit> CastRegion::sphere_cast(const Vec3& origin, float radius, const Vec3& direction,
                                                  float max_distance) const {
  Vec3 dir = direction.normalized();
  if (dir.length() == 0 || max_distance <= 0 || radius <= 0) return std::nullopt;
  const PhysicsWorld::Impl& impl = *world_->impl_;
  Vec3 end = origin + dir * max_distance;
  Vec3 lo{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius, std::min(origin.z, end.z) - radius};
  Vec3 hi{std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius, std::max(origin.z, end.z) + radius};
  bool inside = min_.x <= lo.x && min_.y <= lo.y && min_.z <= lo.z && hi.x <= max_.x && hi.y <= max_.y && hi.z <= max_.z;
  // A body outside the region was not gathered, so a sweep reaching out could miss it. Moves still
  // waiting in `moved` have not raised the counter yet, so that list is checked as well.
  if (!inside || impl.gathering != gathering_ || !impl.moved.empty())  // changed since: ask the world
    return world_->sphere_cast(origin, radius, direction, max_distance, mask_, ignore_);
  return impl.cast_gathered(origin, radius, dir, max_distance, lo, hi);
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vec3& centre, float radius, LayerMask mask,
                                                    bool include_triggers) {
  std::vector<Collider*> out;
  if (radius <= 0) return out;
  impl_->place_moved();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
  OverlapCollector cb(&probe, mask, include_triggers);
  impl_->world.contactTest(&probe, cb);
  for (auto& [serial, c] : cb.found) out.push_back(c);
  return out;
}

}  // namespace fl
