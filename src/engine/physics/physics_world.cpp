/*
 * Keeps a Bullet body for each registered collider and runs the fixed step. Adding a collider
 * builds its body and ties it to a carrier that watches its object; a move puts the carrier on two
 * lists, one emptied before queries and one before steps. A step places and rebuilds bodies, hands
 * velocities and forces to Bullet, runs the substeps, writes the results back to the objects and
 * then sends the contact events. Several lists hold raw pointers to entries, carriers and bodies,
 * so removal must clear those before anything is freed.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace fl {

namespace {

constexpr int kSubsteps = 4;
constexpr long kSettleSteps = 250;  // five seconds of steps without being moved by code

// Broadphase groups: solids moved by code never need each other (no response, no events), so
// their pairs are not even built. Queries filter as a dynamic body and see everything.
constexpr int kDynamicGroup = 1, kKinematicGroup = 2, kTriggerGroup = 4;
constexpr int kAllGroups = kDynamicGroup | kKinematicGroup | kTriggerGroup;

// Sizes are held at 0.001 or more so that no shape collapses to nothing. Bullet measures a capsule
// between the centres of its caps: height 2 with radius 0.5 gives 1, and height 0.8 with the same
// radius gives 0, a plain sphere.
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

// Skips a pair that already has its contact algorithm when neither body is dynamic and neither
// moved lately. A body placed by a query after step 10 gets moved_at 11: step 11 works its
// contacts out, step 12 may keep them. The dispatcher cast holds because ContactDispatcher alone
// installs this callback.
void still_pairs_keep_contact(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  using Entry = PhysicsWorld::Impl::Entry;
  auto* a = static_cast<const Entry*>(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserPointer());
  auto* b = static_cast<const Entry*>(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserPointer());
  const long step = static_cast<ContactDispatcher&>(dispatcher).step;
  if (pair.m_algorithm && a && b && !a->dynamic && !b->dynamic && a->moved_at < step && b->moved_at < step) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(still_pairs_keep_contact);
}

// Runs after attach, which has already worked out the new entry's driver; the others on the object
// are checked again here.
void PhysicsWorld::Impl::carry(Entry& e) {
  SceneObject& o = e.collider->object();
  Carrier& carrier = carriers[&o];
  carrier.world = this;
  carrier.entries.push_back(&e);
  o.set_transform_watcher(&carrier, engine_key());
  for (Entry* other : carrier.entries)
    if (other != &e) refresh(*other, true);  // the body may now drive another collider
}

void PhysicsWorld::Impl::drop(Entry& e) {
  SceneObject& o = e.collider->object();
  auto it = carriers.find(&o);
  if (it == carriers.end()) return;
  std::erase(it->second.entries, &e);
  if (!it->second.entries.empty()) {
    for (Entry* other : it->second.entries) refresh(*other, true);
    return;
  }
  // The lists point into the map node, so the carrier has to leave them before the node is erased.
  if (it->second.moved) std::erase(moved, &it->second);
  if (it->second.unstepped) std::erase(unstepped, &it->second);
  carriers.erase(it);
  o.set_transform_watcher(nullptr, engine_key());
}

void PhysicsWorld::Impl::attach(Entry& e) {
  ++gathering;  // bodies come and go: a cast region's gathering is stale
  Collider& c = *e.collider;
  e.size = c.shape_size();
  e.shape = make_shape(e.size);
  e.driver = driver_of(c);
  e.dynamic = e.driver && e.driver->dynamic();
  e.mass = e.driver ? e.driver->mass : 0;
  e.trigger = c.is_trigger;
  // A body's fields are its own, and a mesh box follows its object's mesh: neither says when it
  // changes.
  if (e.driver || dynamic_cast<MeshCollider*>(&c)) poll(e);
  // The body sits at the collider's centre, not at the object's origin; write_back takes the
  // offset off again.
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
    // Bullet builds a pair only when each side's mask holds the other's group. Two code-moved
    // solids give 2 & 5 = 0, so no pair; a solid and a trigger give 4 & 5 and 2 & 7, both nonzero,
    // so they pair.
    if (e.trigger)
      world.addCollisionObject(e.body.get(), kTriggerGroup, kAllGroups);
    else
      world.addCollisionObject(e.body.get(), kKinematicGroup, kDynamicGroup | kTriggerGroup);
  }
  if (e.trigger) e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  e.body->setUserPointer(&e);
  e.moved_at = steps + 1;
  e.written_position = c.transform().position();
  e.written_rotation = c.transform().rotation();
}

// Does nothing for an entry without a body. The body must leave the movers and the world before it
// is freed, as both keep raw pointers to it, and the shape goes last because the body points at
// it.
void PhysicsWorld::Impl::detach(Entry& e) {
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

// Compares the collider with the copies attach made and rebuilds the whole body on a difference.
// Mass counts for dynamic bodies alone.
void PhysicsWorld::Impl::refresh(Entry& e, bool driver_may_change) {
  Collider& c = *e.collider;
  RigidBody* driver = driver_may_change ? driver_of(c) : e.driver;
  bool dynamic = driver && driver->dynamic();
  if (c.shape_size() == e.size && driver == e.driver && dynamic == e.dynamic && c.is_trigger == e.trigger &&
      (!dynamic || driver->mass == e.mass))
    return;
  detach(e);
  attach(e);
}

void PhysicsWorld::Impl::place(Entry& e) {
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
  // The box is updated at once, so a query right after this finds the body in its new place.
  world.updateSingleAabb(e.body.get());
  e.moved_at = steps + 1;
  e.written_position = position;
  e.written_rotation = rotation;
}

// Leaves `unstepped` alone: the next step must still check these entries for a changed shape,
// which a query does not do.
void PhysicsWorld::Impl::place_moved() {
  if (!moved.empty()) ++gathering;  // what a cast region gathered may have moved
  for (Carrier* c : moved) {
    c->moved = false;
    for (Entry* e : c->entries) place(*e);
  }
  moved.clear();
}

void PhysicsWorld::Impl::poll(Entry& e) {
  if (e.polled) return;
  e.polled = true;
  auto serial = [](const Entry* x) { return x->collider->serial_; };
  polled.insert(std::ranges::upper_bound(polled, serial(&e), {}, serial), &e);
}

void PhysicsWorld::Impl::place_stepped() {
  ++gathering;
  stepping.clear();
  for (Carrier* c : unstepped) {
    c->unstepped = false;
    stepping.insert(stepping.end(), c->entries.begin(), c->entries.end());
  }
  unstepped.clear();
  for (Entry* e : changed) e->changed = false;
  stepping.insert(stepping.end(), changed.begin(), changed.end());
  changed.clear();
  stepping.insert(stepping.end(), polled.begin(), polled.end());
  auto serial = [](const Entry* x) { return x->collider->serial_; };
  std::ranges::sort(stepping, {}, serial);
  stepping.erase(std::unique(stepping.begin(), stepping.end()), stepping.end());
  // One entry may come from all three sources, hence the sort and unique above. Rebuilding may add
  // to `polled`, which is harmless as this loop runs over a copy. refresh goes first: after a
  // rebuild the transform is already recorded, so place returns at once.
  for (Entry* e : stepping) {
    refresh(*e, false);
    place(*e);
  }
  // Every carrier that moved since its bodies were placed moved since the last step too.
  for (Carrier* c : moved) c->moved = false;
  moved.clear();
}

// Copied at every step, because these fields can change without any notice. The object's velocity
// is the one that counts; Bullet's is overwritten here and read back after the substeps.
void PhysicsWorld::Impl::prepare_dynamic(Entry& e) {
  auto* rb = btRigidBody::upcast(e.body.get());
  RigidBody& d = *e.driver;
  rb->setLinearVelocity(bt(d.velocity_));
  rb->setGravity(d.use_gravity ? bt(gravity) : btVector3(0, 0, 0));
  rb->setDamping(std::clamp(d.drag, 0.0f, 1.0f), 0.05f);
  rb->setAngularFactor(d.freeze_rotation ? 0.0f : 1.0f);
}

void PhysicsWorld::Impl::write_back(Entry& e) {
  auto* rb = btRigidBody::upcast(e.body.get());
  RigidBody& d = *e.driver;
  d.velocity_ = fl_vec(rb->getLinearVelocity());
  d.pending_force_ = {};
  Collider& c = *e.collider;
  const btTransform& t = rb->getWorldTransform();
  Quat rotation = d.freeze_rotation ? c.transform().rotation() : fl_quat(t.getRotation()).normalized();
  // With centre (0, 1, 0), scale 2 and no rotation the offset is 2 up, so a body at height 5 puts
  // its object at height 3.
  Vec3 s = c.world_scale();
  Vec3 offset = rotation.rotate({c.center.x * s.x, c.center.y * s.y, c.center.z * s.z});
  if (!d.freeze_rotation) c.transform().set_rotation(rotation);
  c.transform().set_position(fl_vec(t.getOrigin()) - offset);
  // Read back from the transform, so the comparison in place is exact and the step's own move is
  // not taken for one made by code.
  e.written_position = c.transform().position();
  e.written_rotation = c.transform().rotation();
}

void PhysicsWorld::Impl::step(double dt) {
  ++steps;
  dispatcher.step = steps;
  place_stepped();
  // Bodies code has left alone for a while settle like scenery until they move again.
  std::erase_if(world.movers, [&](btCollisionObject* body) {
    Entry& e = *static_cast<Entry*>(body->getUserPointer());
    // A body placed at step 100 stays a mover through step 350 and settles at 351.
    if (steps - e.placed_at <= kSettleSteps) return false;
    e.mover = false;
    return true;
  });
  std::vector<Entry*> dynamic;
  for (Entry* e : polled)
    if (e->dynamic) dynamic.push_back(e);
  for (Entry* e : dynamic) prepare_dynamic(*e);
  double sub = dt / kSubsteps;
  for (int i = 0; i < kSubsteps; ++i) {
    // Bullet clears forces at the end of stepSimulation, so the pending force is applied again for
    // each substep; write_back empties it once all have run.
    for (Entry* e : dynamic)
      if (e->driver->pending_force_ != Vec3{})
        btRigidBody::upcast(e->body.get())->applyCentralForce(bt(e->driver->pending_force_));
    // With 0 as the most substeps, Bullet takes a single step of exactly this length instead of
    // collecting time for its own fixed step.
    world.stepSimulation(static_cast<btScalar>(sub), 0);
  }
  for (Entry* e : dynamic) write_back(*e);
  dispatch(touching_now());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  set_gravity(gravity_);
  // A moving body's broadphase box reaches two sizes ahead in the way it moves, so a walker's box
  // is rebuilt every few steps rather than every other one.
  impl_->broadphase.m_prediction = 2;
}

PhysicsWorld::~PhysicsWorld() = default;

// Three copies are kept: one for the getter, one that prepare_dynamic gives to each body, and
// Bullet's own.
void PhysicsWorld::set_gravity(const Vec3& g) {
  gravity_ = g;
  impl_->gravity = g;
  impl_->world.setGravity(bt(g));
}

long PhysicsWorld::steps() const { return impl_->steps; }
std::uint64_t PhysicsWorld::collider_changes() const { return impl_->collider_changes; }

void PhysicsWorld::fixed_step(double dt) {
  impl_->step(dt);
}

void PhysicsWorld::add(Collider& collider) {
  // A collider that is removed and added again gets a new serial, so it moves to the end of the
  // creation order.
  collider.serial_ = impl_->next_serial++;
  ++impl_->collider_changes;
  auto& e = impl_->entries[collider.serial_];
  e.collider = &collider;
  impl_->attach(e);
  impl_->carry(e);
}

void PhysicsWorld::remove(Collider& collider) {
  auto it = impl_->entries.find(collider.serial_);
  if (it == impl_->entries.end() || it->second.collider != &collider) return;
  Impl::Entry& e = it->second;
  // drop comes before detach and both before the erase, since they read the entry. The `changed`
  // and `polled` lists must let go of it as well, or the next step would follow a dangling
  // pointer.
  impl_->drop(e);
  impl_->detach(e);
  if (e.changed) std::erase(impl_->changed, &e);
  if (e.polled) std::erase(impl_->polled, &e);
  impl_->entries.erase(it);
  ++impl_->collider_changes;
}

void PhysicsWorld::collider_changed(Collider& collider) {
  auto it = impl_->entries.find(collider.serial_);
  if (it == impl_->entries.end() || it->second.collider != &collider || it->second.changed) return;
  // The flag keeps the entry on the list once, however many fields change before the next step.
  it->second.changed = true;
  impl_->changed.push_back(&it->second);
}

// Works at once instead of waiting for the step, and looks for the driver again, because a body
// coming or going can change which collider it drives.
void PhysicsWorld::body_changed(SceneObject& object) {
  if (auto it = impl_->carriers.find(&object); it != impl_->carriers.end())
    for (Impl::Entry* e : it->second.entries) impl_->refresh(*e, true);
}

}  // namespace fl
