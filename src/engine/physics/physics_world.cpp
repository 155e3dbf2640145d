#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/component_hooks.h"
#include "engine/core/engine_internal.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace fl {

namespace {

constexpr int kSubsteps = 4;
constexpr long kSettleSteps = 250;  // five seconds of steps without being moved by code
constexpr float kTouching = 0.0f;  // contact distance at or below which two shapes touch
// Resting bodies hover around zero distance; solid contacts get a little slack so a body lying on
// the floor does not collide anew every few steps.
constexpr float kSolidSlack = 0.01f;

// Broadphase groups: solids moved by code never need each other (no response, no events), so
// their pairs are not even built. Queries filter as a dynamic body and see everything.
constexpr int kDynamicGroup = 1, kKinematicGroup = 2, kTriggerGroup = 4;
constexpr int kAllGroups = kDynamicGroup | kKinematicGroup | kTriggerGroup;

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 fl_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat fl_quat(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }

bool below(const SceneObject& object, const SceneObject* root) {
  if (!root) return false;
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

std::unique_ptr<btCollisionShape> make_shape(const ShapeSize& s) {
  switch (s.kind) {
    case ShapeSize::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, 0.001f));
    case ShapeSize::Kind::Capsule:
      return std::make_unique<btCapsuleShape>(std::max(s.radius, 0.001f), std::max(s.height - 2 * s.radius, 0.0f));
    case ShapeSize::Kind::Box:
      break;
  }
  Vec3 h = s.half_extents;
  return std::make_unique<btBoxShape>(btVector3(std::max(h.x, 0.001f), std::max(h.y, 0.001f), std::max(h.z, 0.001f)));
}

// The rigid body that drives `c`: an enabled one on its object, when `c` is that object's first
// enabled collider.
RigidBody* driver_of(const Collider& c) {
  auto* rb = c.object().get_component<RigidBody>();
  if (!rb || !rb->active_and_enabled()) return nullptr;
  for (auto& comp : c.object().components())
    if (auto* other = dynamic_cast<Collider*>(comp.get()); other && other->active_and_enabled())
      return other == &c ? rb : nullptr;
  return nullptr;
}

// Each substep refreshes the boxes of the bodies Bullet moves. Code-moved bodies that moved lately
// got their boxes when placed; handing the same boxes back keeps them among the broadphase's
// moving set, which is far cheaper than settling and leaving it again on the next move. Scenery,
// and what code has not moved for a while, is left alone, so it settles.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
    for (btCollisionObject* body : movers) {
      btBroadphaseProxy* proxy = body->getBroadphaseHandle();
      m_broadphasePairCache->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, m_dispatcher1);
    }
  }
  std::vector<btCollisionObject*> movers;
};

struct RayFilter;

// What a sphere moving from `from` by `move` meets of a box, worked out exactly where that is
// plain: a miss, or the flat part of a face (Bullet's box rounds its edges by its margin). Edges,
// corners and a sphere that starts touching are left to Bullet's general test.
struct BoxSweep {
  enum class Meets { Nothing, Face, Unsure } meets = Meets::Unsure;
  btScalar fraction = 0;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
};
const BoxSweep kMissesBox{BoxSweep::Meets::Nothing, 0, {0, 0, 0}, {0, 0, 0}};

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
    if (btFabs(d[i]) < SIMD_EPSILON) {
      if (btFabs(p[i]) > loose) return kMissesBox;
      if (btFabs(p[i]) > reach) return {};
      continue;
    }
    const btScalar inv = 1 / d[i];
    btScalar near = (-reach - p[i]) * inv, far = (reach - p[i]) * inv;
    btScalar near_loose = (-loose - p[i]) * inv, far_loose = (loose - p[i]) * inv;
    if (near > far) std::swap(near, far), std::swap(near_loose, far_loose);
    if (near > enter) enter = near, axis = i;
    leave = std::min(leave, far);
    enter_loose = std::max(enter_loose, near_loose);
    leave_loose = std::min(leave_loose, far_loose);
  }
  if (enter_loose > leave_loose || leave_loose < 0 || enter_loose > 1) return kMissesBox;
  if (enter < 0 || enter > 1 || enter > leave) return {};
  const btVector3 centre = p + d * enter;
  const btScalar flat = box.getMargin();
  for (int i = 0; i < 3; ++i)
    if (i != axis && btFabs(centre[i]) > half[i] - flat) return {};
  btVector3 normal(0, 0, 0);
  normal[axis] = d[axis] > 0 ? -1 : 1;
  btVector3 world_normal = place.getBasis() * normal;
  return {BoxSweep::Meets::Face, enter, world_normal, place(centre) - world_normal * radius};
}

}  // namespace

struct PhysicsWorld::Impl final : TransformWatcher {
  struct Entry {
    Collider* collider = nullptr;
    ShapeSize size;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> body;  // a btRigidBody when dynamic
    RigidBody* driver = nullptr;
    bool dynamic = false;
    float mass = 0;
    bool trigger = false;
    bool mover = false;  // code-moved and moved lately: among the world's movers
    long placed_at = 0;  // the step count when code last moved it
    Vec3 written_position;  // the object's transform when the body was last placed or written back
    Quat written_rotation;
  };
  // One touching pair, lower serial first. Holding the objects keeps both colliders readable
  // until the pair's last event is out, even if one was destroyed meanwhile.
  struct Contact {
    Collider* a;
    Collider* b;
    std::shared_ptr<SceneObject> object_a, object_b;
    bool trigger;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::map<std::uint64_t, Entry> entries;  // by serial
  std::map<PairKey, Contact> contacts;     // touching at the last step
  std::uint64_t next_serial = 1;
  long steps = 0;
  Vec3 gravity;
  // The objects that carry colliders, and those of them that moved since their bodies were placed:
  // queries place just those, so a frame of many queries does not walk every body each time.
  struct Carrier {
    std::vector<Entry*> entries;
    bool moved = false;
  };
  std::unordered_map<SceneObject*, Carrier> carriers;
  std::vector<SceneObject*> moved;
  // What the latest cast region gathered, and the nodes a query's tree walk has still to visit;
  // kept here so queries allocate nothing once warm.
  std::vector<btCollisionObject*> gathered;
  std::uint64_t gathering = 0;
  std::vector<const btDbvtNode*> walk;

  ~Impl() {
    for (auto& [serial, e] : entries) detach(e);
  }

  void transform_moved(SceneObject& object) override {
    Carrier& c = carriers.at(&object);
    if (c.moved) return;
    c.moved = true;
    moved.push_back(&object);
  }

  void carry(Entry& e) {
    SceneObject& o = e.collider->object();
    Carrier& carrier = carriers[&o];
    carrier.entries.push_back(&e);
    o.set_transform_watcher(this, engine_key());
    for (Entry* other : carrier.entries)
      if (other != &e) refresh(*other, true);  // the body may now drive another collider
  }

  void drop(Entry& e) {
    SceneObject& o = e.collider->object();
    auto it = carriers.find(&o);
    if (it == carriers.end()) return;
    std::erase(it->second.entries, &e);
    if (!it->second.entries.empty()) {
      for (Entry* other : it->second.entries) refresh(*other, true);
      return;
    }
    if (it->second.moved) std::erase(moved, &o);
    carriers.erase(it);
    o.set_transform_watcher(nullptr, engine_key());
  }

  void attach(Entry& e) {
    ++gathering;  // bodies come and go: a cast region's gathering is stale
    Collider& c = *e.collider;
    e.size = c.shape_size();
    e.shape = make_shape(e.size);
    e.driver = driver_of(c);
    e.dynamic = e.driver && e.driver->dynamic();
    e.mass = e.driver ? e.driver->mass : 0;
    e.trigger = c.is_trigger;
    btTransform t(bt(c.transform().rotation()), bt(c.world_center()));
    if (e.dynamic) {
      btVector3 inertia(0, 0, 0);
      e.shape->calculateLocalInertia(e.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(e.mass, nullptr, e.shape.get(), inertia);
      info.m_startWorldTransform = t;
      auto body = std::make_unique<btRigidBody>(info);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setLinearVelocity(bt(e.driver->velocity()));
      world.addRigidBody(body.get(), e.trigger ? kTriggerGroup : kDynamicGroup, kAllGroups);
      e.body = std::move(body);
    } else {
      e.body = std::make_unique<btCollisionObject>();
      e.body->setCollisionShape(e.shape.get());
      e.body->setWorldTransform(t);
      e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      e.body->setActivationState(DISABLE_DEACTIVATION);
      if (e.trigger)
        world.addCollisionObject(e.body.get(), kTriggerGroup, kAllGroups);
      else
        world.addCollisionObject(e.body.get(), kKinematicGroup, kDynamicGroup | kTriggerGroup);
    }
    if (e.trigger) e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    e.body->setUserPointer(&e);
    e.written_position = c.transform().position();
    e.written_rotation = c.transform().rotation();
  }

  void detach(Entry& e) {
    if (!e.body) return;
    ++gathering;
    if (e.mover) std::erase(world.movers, e.body.get());
    e.mover = false;
    if (auto* rb = btRigidBody::upcast(e.body.get()))
      world.removeRigidBody(rb);
    else
      world.removeCollisionObject(e.body.get());
    e.body.reset();
    e.shape.reset();
  }

  // Rebuilds the entry when its shape, its driving body or its kind changed since it was built.
  // Which body drives it changes only as bodies and colliders on its object come and go; each
  // step checks the rest.
  void refresh(Entry& e, bool driver_may_change) {
    Collider& c = *e.collider;
    RigidBody* driver = driver_may_change ? driver_of(c) : e.driver;
    bool dynamic = driver && driver->dynamic();
    if (c.shape_size() == e.size && driver == e.driver && dynamic == e.dynamic && c.is_trigger == e.trigger &&
        (!dynamic || driver->mass == e.mass))
      return;
    detach(e);
    attach(e);
  }

  // Puts the body where its object is, when code moved the object since the last sync (a step
  // moves dynamic bodies' objects itself).
  void place(Entry& e) {
    Collider& c = *e.collider;
    Vec3 position = c.transform().position();
    Quat rotation = c.transform().rotation();
    if (position == e.written_position && rotation == e.written_rotation) return;
    btTransform t(bt(rotation), bt(c.world_center()));
    e.body->setWorldTransform(t);
    if (auto* rb = btRigidBody::upcast(e.body.get())) {
      rb->setInterpolationWorldTransform(t);
    } else {
      e.placed_at = steps;
      if (!e.mover) {
        e.mover = true;
        world.movers.push_back(e.body.get());
      }
    }
    world.updateSingleAabb(e.body.get());
    e.written_position = position;
    e.written_rotation = rotation;
  }

  // Before a query: the bodies of objects that moved.
  void place_moved() {
    if (!moved.empty()) ++gathering;  // what a cast region gathered may have moved
    for (SceneObject* o : moved) {
      Carrier& c = carriers.at(o);
      c.moved = false;
      for (Entry* e : c.entries) place(*e);
    }
    moved.clear();
  }

  // Before a step: every entry, rebuilt first when its shape or body changed.
  void place_all() {
    ++gathering;
    for (auto& [serial, e] : entries) {
      refresh(e, false);
      place(e);
    }
    for (SceneObject* o : moved) carriers.at(o).moved = false;
    moved.clear();
  }

  void prepare_dynamic(Entry& e) {
    auto* rb = btRigidBody::upcast(e.body.get());
    RigidBody& d = *e.driver;
    rb->setLinearVelocity(bt(d.velocity_));
    rb->setGravity(d.use_gravity ? bt(gravity) : btVector3(0, 0, 0));
    rb->setDamping(std::clamp(d.drag, 0.0f, 1.0f), 0.05f);
    rb->setAngularFactor(d.freeze_rotation ? 0.0f : 1.0f);
  }

  void write_back(Entry& e) {
    auto* rb = btRigidBody::upcast(e.body.get());
    RigidBody& d = *e.driver;
    d.velocity_ = fl_vec(rb->getLinearVelocity());
    d.pending_force_ = {};
    Collider& c = *e.collider;
    const btTransform& t = rb->getWorldTransform();
    Quat rotation = d.freeze_rotation ? c.transform().rotation() : fl_quat(t.getRotation()).normalized();
    Vec3 s = c.world_scale();
    Vec3 offset = rotation.rotate({c.center.x * s.x, c.center.y * s.y, c.center.z * s.z});
    if (!d.freeze_rotation) c.transform().set_rotation(rotation);
    c.transform().set_position(fl_vec(t.getOrigin()) - offset);
    e.written_position = c.transform().position();
    e.written_rotation = c.transform().rotation();
  }

  void step(double dt) {
    ++steps;
    place_all();
    // Bodies code has left alone for a while settle like scenery until they move again.
    std::erase_if(world.movers, [&](btCollisionObject* body) {
      Entry& e = *static_cast<Entry*>(body->getUserPointer());
      if (steps - e.placed_at <= kSettleSteps) return false;
      e.mover = false;
      return true;
    });
    std::vector<Entry*> dynamic;
    for (auto& [serial, e] : entries)
      if (e.dynamic) dynamic.push_back(&e);
    for (Entry* e : dynamic) prepare_dynamic(*e);
    double sub = dt / kSubsteps;
    for (int i = 0; i < kSubsteps; ++i) {
      for (Entry* e : dynamic)
        if (e->driver->pending_force_ != Vec3{})
          btRigidBody::upcast(e->body.get())->applyCentralForce(bt(e->driver->pending_force_));
      world.stepSimulation(static_cast<btScalar>(sub), 0);
    }
    for (Entry* e : dynamic) write_back(*e);
    dispatch(touching_now());
  }

  std::map<PairKey, Contact> touching_now() {
    std::map<PairKey, Contact> now;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      auto* ea = static_cast<Entry*>(m->getBody0()->getUserPointer());
      auto* eb = static_cast<Entry*>(m->getBody1()->getUserPointer());
      if (!ea || !eb || &ea->collider->object() == &eb->collider->object()) continue;
      bool trigger = ea->trigger || eb->trigger;
      if (!trigger && !ea->dynamic && !eb->dynamic) continue;  // code-moved solids report nothing
      float limit = trigger ? kTouching : kSolidSlack;
      bool touching = false;
      for (int p = 0; p < m->getNumContacts() && !touching; ++p)
        touching = m->getContactPoint(p).getDistance() <= limit;
      if (!touching) continue;
      if (ea->collider->serial_ > eb->collider->serial_) std::swap(ea, eb);
      now.emplace(PairKey{ea->collider->serial_, eb->collider->serial_},
                  Contact{ea->collider, eb->collider, handle_of(&ea->collider->object()),
                          handle_of(&eb->collider->object()), trigger});
    }
    return now;
  }

  enum class Event { Enter, Stay, Leave, CollisionEnter };

  static void deliver(Event ev, Contact& c) {
    send(ev, *c.object_a, *c.b);
    send(ev, *c.object_b, *c.a);
  }

  static void send(Event ev, SceneObject& to, Collider& other) {
    if (to.is_destroyed()) return;
    // Handlers may add components: only those present now get this event.
    std::vector<Component*> targets;
    for (auto& comp : to.components()) targets.push_back(comp.get());
    for (Component* comp : targets) {
      if (!comp->active_and_enabled()) continue;
      switch (ev) {
        case Event::Enter:
          ComponentHooks::trigger_enter(*comp, other);
          break;
        case Event::Stay:
          ComponentHooks::trigger_stay(*comp, other);
          break;
        case Event::Leave:
          ComponentHooks::trigger_leave(*comp, other);
          break;
        case Event::CollisionEnter:
          ComponentHooks::collision_enter(*comp, other);
          break;
      }
    }
  }

  // New pairs enter, kept pairs stay, gone pairs leave: one merged walk in pair order.
  void dispatch(std::map<PairKey, Contact> now) {
    std::vector<std::pair<Event, Contact>> events;
    auto before = contacts.begin();
    auto after = now.begin();
    while (before != contacts.end() || after != now.end()) {
      if (after == now.end() || (before != contacts.end() && before->first < after->first)) {
        if (before->second.trigger) events.emplace_back(Event::Leave, before->second);
        ++before;
      } else if (before == contacts.end() || after->first < before->first) {
        events.emplace_back(after->second.trigger ? Event::Enter : Event::CollisionEnter, after->second);
        ++after;
      } else {
        const Contact &was = before->second, &is = after->second;
        if (was.trigger != is.trigger) {  // a collider turned trigger or solid: the old contact ends
          if (was.trigger) events.emplace_back(Event::Leave, was);
          events.emplace_back(is.trigger ? Event::Enter : Event::CollisionEnter, is);
        } else if (is.trigger) {
          events.emplace_back(Event::Stay, is);
        }
        ++before;
        ++after;
      }
    }
    contacts = std::move(now);
    for (auto& [ev, c] : events) deliver(ev, c);
  }

  // The bodies whose broadphase boxes meet the box, each tree walked depth first and the moving
  // set first, as the broadphase walks them for a cast, so equal hits resolve the same way.
  void gather(const Vec3& min, const Vec3& max, LayerMask mask, const SceneObject* ignore) {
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

  // The first solid collider along the ray, as Bullet's own ray test finds it (the same trees in
  // the same order), but a branch that starts beyond the nearest hit so far is not entered.
  void ray_walk(const btVector3& from, const btVector3& to, RayFilter& cb);

  // A sphere cast against the gathered bodies whose boxes meet the cast's box (`lo` to `hi`): Bullet's
  // own test for each, nearest kept.
  std::optional<RaycastHit> cast_gathered(const Vec3& origin, float radius, const Vec3& dir, float max_distance,
                                          const Vec3& lo, const Vec3& hi) const {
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

  // Whether a query may report this collision object.
  static bool accepts(const btCollisionObject* body, LayerMask mask, bool include_triggers, const SceneObject* ignore) {
    auto* e = static_cast<const Entry*>(body->getUserPointer());
    if (!e) return false;
    const Collider& c = *e->collider;
    if (c.is_trigger && !include_triggers) return false;
    return mask.has(c.object().layer) && !below(c.object(), ignore);
  }
};

namespace {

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

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  set_gravity(gravity_);
  // A moving body's broadphase box reaches a size ahead in the way it moves, so a walker's box is
  // rebuilt every few steps rather than every other one.
  impl_->broadphase.m_prediction = 1;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::set_gravity(const Vec3& g) {
  gravity_ = g;
  impl_->gravity = g;
  impl_->world.setGravity(bt(g));
}

long PhysicsWorld::steps() const { return impl_->steps; }

void PhysicsWorld::fixed_step(double dt) {
  impl_->step(dt);
}

void PhysicsWorld::add(Collider& collider) {
  collider.serial_ = impl_->next_serial++;
  auto& e = impl_->entries[collider.serial_];
  e.collider = &collider;
  impl_->attach(e);
  impl_->carry(e);
}

void PhysicsWorld::remove(Collider& collider) {
  auto it = impl_->entries.find(collider.serial_);
  if (it == impl_->entries.end() || it->second.collider != &collider) return;
  impl_->drop(it->second);
  impl_->detach(it->second);
  impl_->entries.erase(it);
}

void PhysicsWorld::body_changed(SceneObject& object) {
  if (auto it = impl_->carriers.find(&object); it != impl_->carriers.end())
    for (Impl::Entry* e : it->second.entries) impl_->refresh(*e, true);
}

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
