#pragma once
// Delayed calls by name and routine resumptions, due in game time, run in due order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace fl {

class Component;
class SceneObject;

class Scheduler {
 public:
  ~Scheduler();
  void call_later(Component& owner, std::string operation, double due_game_time);
  // Runs the routine up to its first wait, then keeps it until it is due again.
  void start(Component& owner, Routine routine, double now);
  // Runs every entry due at `now` that was queued before this call, in due order.
  void run_due(double now);
  // Drops the routines of `owner` (its object was switched off or destroyed).
  void drop_routines(const Component& owner);
  void clear();
  size_t pending() const { return entries_.size(); }

 private:
  struct Entry {
    double due;
    std::uint64_t seq;
    std::weak_ptr<SceneObject> object;
    Component* owner;
    std::string operation;  // empty for a routine
    Routine::Handle routine;
  };
  void schedule_routine(Component& owner, Routine::Handle h, double now);
  void resume(Entry& e, double now);
  std::vector<Entry> entries_;  // kept sorted by (due, seq)
  std::uint64_t next_seq_ = 0;
};

}  // namespace fl
