/*
 * Turns the dispatcher's contact manifolds into trigger and collision events. touching_now gathers
 * the pairs in contact, dispatch compares them with the pairs kept in contacts from the previous
 * call, and deliver sends each resulting event to both objects, each being told of the other's
 * collider.
 */
#include "engine/core/component_hooks.h"
#include "engine/physics/physics_world_impl.h"

namespace fl {

namespace {

// Resting bodies hover around zero distance; solid contacts get a little slack so a body lying on
// the floor does not collide anew every few steps.
constexpr float kSolidSlack = 0.01f;

}  // namespace

auto PhysicsWorld::Impl::touching_now() -> std::map<PairKey, Contact> {
  std::map<PairKey, Contact> now;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    auto* ea = static_cast<Entry*>(m->getBody0()->getUserPointer());
    auto* eb = static_cast<Entry*>(m->getBody1()->getUserPointer());
    // Bodies without an entry cannot be reported, and colliders of one object never pair.
    if (!ea || !eb || &ea->collider->object() == &eb->collider->object()) continue;
    bool trigger = ea->trigger || eb->trigger;
    if (!trigger && !ea->dynamic && !eb->dynamic) continue;  // code-moved solids report nothing
    float limit = trigger ? kTouching : kSolidSlack;
    bool touching = false;
    for (int p = 0; p < m->getNumContacts() && !touching; ++p)
      touching = m->getContactPoint(p).getDistance() <= limit;
    if (!touching) continue;
    // The lower serial goes first, so a pair has the same key whichever way round the manifold
    // holds it: serials 7 and 3 give {3, 7}. Without this a lasting contact could look like a
    // leave and an enter.
    if (ea->collider->serial_ > eb->collider->serial_) std::swap(ea, eb);
    now.emplace(PairKey{ea->collider->serial_, eb->collider->serial_},
                Contact{ea->collider, eb->collider, handle_of(&ea->collider->object()),
                        handle_of(&eb->collider->object()), trigger});
  }
  return now;
}

void PhysicsWorld::Impl::deliver(Event ev, Contact& c) {
  send(ev, *c.object_a, *c.b);
  send(ev, *c.object_b, *c.a);
}

void PhysicsWorld::Impl::send(Event ev, SceneObject& to, Collider& other) {
  // An earlier handler of the same batch may have destroyed this object.
  if (to.is_destroyed()) return;
  // Handlers may add components: only those present now get this event.
  std::vector<Component*> targets;
  for (auto& comp : to.components()) targets.push_back(comp.get());
  for (Component* comp : targets) {
    // Checked just before each call, because a handler that ran earlier in this loop may have
    // switched the component off.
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

// Walks both sorted maps side by side. With triggers {1, 2} and {3, 4} before and {3, 4} and {5,
// 6} now, it yields a leave, a stay and an enter, in that order.
void PhysicsWorld::Impl::dispatch(std::map<PairKey, Contact> now) {
  std::vector<std::pair<Event, Contact>> events;
  auto before = contacts.begin();
  auto after = now.begin();
  while (before != contacts.end() || after != now.end()) {
    if (after == now.end() || (before != contacts.end() && before->first < after->first)) {
      // Solid pairs part silently; there is no event for the end of a collision.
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
  // The new contacts are stored before any handler runs, and the events hold their own copies, so
  // what handlers do to the stored map cannot upset this loop.
  contacts = std::move(now);
  for (auto& [ev, c] : events) deliver(ev, c);
}

}  // namespace fl
