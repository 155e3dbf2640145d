#pragma once
// Inside the physics world, for its own sources only: the Bullet world and one entry per collider.
// physics_world.cpp keeps the bodies in step with their objects, physics_contacts.cpp turns
// Bullet's contacts into trigger and collision events, physics_queries.cpp answers rays, sweeps
// and overlaps.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine_internal.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace fl {

constexpr float kTouching = 0.0f;  // contact distance at or below which two shapes touch

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fl_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fl_quat(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }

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
  // Bodies moved by code are plain collision objects here, never kinematic rigid bodies: there is
  // no kinematic state to save, and no walk over every object to find none.
  void saveKinematicState(btScalar) override {}
  // Without a dynamic body (and this world has no joints, actions or tick callbacks) nothing is
  // moved, solved or woken: a substep is its contacts alone, not a walk over every object for
  // islands of none.
  void internalSingleStepSimulation(btScalar dt) override {
    if (m_nonStaticRigidBodies.size() > 0) {
      btDiscreteDynamicsWorld::internalSingleStepSimulation(dt);
      return;
    }
    btDispatcherInfo& info = getDispatchInfo();
    info.m_timeStep = dt;
    info.m_stepCount = 0;
    info.m_debugDraw = getDebugDrawer();
    performDiscreteCollisionDetection();
  }
  std::vector<btCollisionObject*> movers;
};

// Works out the contacts of the touching pairs, each substep. Two bodies that nobody moved or
// changed since their contact was last worked out touch as they did: their pair keeps it (a zone
// on the ground costs nothing while the two stay put).
class ContactDispatcher : public btCollisionDispatcher {
 public:
  explicit ContactDispatcher(btCollisionConfiguration* config);
  long step = 0;  // the step whose substeps run
};

struct RayFilter;

struct PhysicsWorld::Impl final {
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
    bool changed = false;  // among the entries whose fields changed since the last step
    bool polled = false;   // among the entries checked at every step
    long placed_at = 0;  // the step count when code last moved it
    long moved_at = 0;   // the first step whose substeps see where it is and what shape it has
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
  ContactDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::map<std::uint64_t, Entry> entries;  // by serial
  std::map<PairKey, Contact> contacts;     // touching at the last step
  std::uint64_t next_serial = 1;
  std::uint64_t collider_changes = 0;
  long steps = 0;
  Vec3 gravity;
  // The objects that carry colliders, those of them that moved since their bodies were placed
  // (queries place just those, so a frame of many queries does not walk every body each time), and
  // those that moved since the last step (a step checks just those, so still scenery costs it
  // nothing). Each carrier watches its own object, so a move finds it without a lookup.
  struct Carrier final : TransformWatcher {
    Impl* world = nullptr;
    std::vector<Entry*> entries;
    bool moved = false;
    bool unstepped = false;
    void transform_moved(SceneObject&) override {
      if (!moved) {
        moved = true;
        world->moved.push_back(this);
      }
      if (!unstepped) {
        unstepped = true;
        world->unstepped.push_back(this);
      }
    }
  };
  std::unordered_map<SceneObject*, Carrier> carriers;  // nodes stay put, so carriers may be pointed at
  std::vector<Carrier*> moved, unstepped;
  // Entries whose fields changed since the last step, and those a step checks whatever happened:
  // bodies (their fields are their own) and mesh boxes (their mesh may change), by serial.
  std::vector<Entry*> changed, polled;
  std::vector<Entry*> stepping;  // the entries the current step checks, kept to allocate nothing
  // What the latest cast region gathered, and the nodes a query's tree walk has still to visit;
  // kept here so queries allocate nothing once warm.
  std::vector<btCollisionObject*> gathered;
  std::uint64_t gathering = 0;
  std::vector<const btDbvtNode*> walk;

  enum class Event { Enter, Stay, Leave, CollisionEnter };

  ~Impl() {
    for (auto& [serial, e] : entries) detach(e);
  }

  void carry(Entry& e);
  void drop(Entry& e);
  void attach(Entry& e);
  void detach(Entry& e);
  // Rebuilds the entry when its shape, its driving body or its kind changed since it was built.
  // Which body drives it changes only as bodies and colliders on its object come and go; each
  // step checks the rest.
  void refresh(Entry& e, bool driver_may_change);
  // Puts the body where its object is, when code moved the object since the last sync (a step
  // moves dynamic bodies' objects itself).
  void place(Entry& e);
  // Before a query: the bodies of objects that moved.
  void place_moved();
  // Before a step: every entry that moved, changed or is polled, rebuilt first when its shape or
  // body changed, in serial order as a walk of every entry would meet them.
  void place_stepped();
  // Whether `e` is checked at every step; keeps `polled` in serial order.
  void poll(Entry& e);
  void prepare_dynamic(Entry& e);
  void write_back(Entry& e);
  void step(double dt);

  std::map<PairKey, Contact> touching_now();
  static void deliver(Event ev, Contact& c);
  static void send(Event ev, SceneObject& to, Collider& other);
  // New pairs enter, kept pairs stay, gone pairs leave: one merged walk in pair order.
  void dispatch(std::map<PairKey, Contact> now);

  // The bodies whose broadphase boxes meet the box, each tree walked depth first and the moving
  // set first, as the broadphase walks them for a cast, so equal hits resolve the same way.
  void gather(const Vec3& min, const Vec3& max, LayerMask mask, const SceneObject* ignore);
  // The first solid collider along the ray, as Bullet's own ray test finds it (the same trees in
  // the same order), but a branch that starts beyond the nearest hit so far is not entered.
  void ray_walk(const btVector3& from, const btVector3& to, RayFilter& cb);
  // A sphere cast against the gathered bodies whose boxes meet the cast's box (`lo` to `hi`): Bullet's
  // own test for each, nearest kept.
  std::optional<RaycastHit> cast_gathered(const Vec3& origin, float radius, const Vec3& dir, float max_distance,
                                          const Vec3& lo, const Vec3& hi) const;
  // Whether a query may report this collision object.
  static bool accepts(const btCollisionObject* body, LayerMask mask, bool include_triggers, const SceneObject* ignore);
};

}  // namespace fl
