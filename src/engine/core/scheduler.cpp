/*
 * Runs delayed calls and waiting coroutines from one list sorted by due time, with the queue
 * number breaking ties. A waiting coroutine is owned by its entry; run_due takes the entry out,
 * and resume then either queues the handle again or destroys it.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/fatal_error.h"
#include "engine/core/log.h"

namespace fl {

namespace {
// Game time is a sum of frame times; a call due at 0.1 s must not slip a frame on rounding.
constexpr double kEpsilon = 1e-9;
}  // namespace

Scheduler::~Scheduler() { clear(); }

void Scheduler::call_later(Component& owner, std::string operation, double due) {
  Entry e{due, next_seq_++, handle_of(&owner.object()), &owner, std::move(operation), {}};
  auto at = std::upper_bound(entries_.begin(), entries_.end(), e,
                             [](const Entry& a, const Entry& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
  entries_.insert(at, std::move(e));
}

void Scheduler::start(Component& owner, Routine routine, double now) {
  // Takes the frame away from the Routine, whose destructor would otherwise destroy it.
  Routine::Handle h = routine.release();
  if (!h) return;
  Entry e{now, next_seq_++, handle_of(&owner.object()), &owner, {}, h};
  resume(e, now);
}

void Scheduler::schedule_routine(Component& owner, Routine::Handle h, double now) {
  // The wait was stored in the promise by WaitSeconds: at time 2, wait(0.5) gives a due time of
  // 2.5.
  Entry e{now + h.promise().wait_seconds, next_seq_++, handle_of(&owner.object()), &owner, {}, h};
  auto at = std::upper_bound(entries_.begin(), entries_.end(), e,
                             [](const Entry& a, const Entry& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
  entries_.insert(at, std::move(e));
}

void Scheduler::resume(Entry& e, double now) {
  e.routine.resume();
  // The error is copied out because the promise dies with the frame.
  if (auto err = e.routine.promise().error) {
    e.routine.destroy();
    try {
      std::rethrow_exception(err);
    } catch (const FatalError&) {
      throw;  // an unsaved write stops the run, as it does in a hook
    } catch (const std::exception& ex) {
      log().error(std::string("routine of ") + e.owner->object().path() + ": " + ex.what());
    }
    return;
  }
  if (e.routine.done()) {
    e.routine.destroy();
    return;
  }
  schedule_routine(*e.owner, e.routine, now);
}

void Scheduler::run_due(double now) {
  // Work queued during this run gets a higher number and is left alone, so a routine looping on
  // wait(0) resumes once per run instead of forever.
  const std::uint64_t queued_before = next_seq_;
  while (true) {
    // Searched afresh each time, since the last call may have added or dropped entries.
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.seq < queued_before; });
    if (it == entries_.end() || it->due > now + kEpsilon) return;
    Entry e = std::move(*it);
    entries_.erase(it);
    auto object = e.object.lock();
    if (!object || object->is_destroyed()) {
      // Erasing an entry does not free the coroutine frame, so it is destroyed by hand.
      if (e.routine) e.routine.destroy();
      continue;
    }
    if (e.routine) {
      resume(e, now);
    } else {
      e.owner->call(e.operation);
    }
  }
}

void Scheduler::drop_routines(const Component& owner) {
  std::erase_if(entries_, [&](Entry& e) {
    if (e.owner != &owner || !e.routine) return false;
    e.routine.destroy();
    return true;
  });
}

void Scheduler::clear() {
  for (auto& e : entries_)
    if (e.routine) e.routine.destroy();
  entries_.clear();
}

}  // namespace fl
