/*
 * Holds one non-owning pointer to the running application's parts; set_engine must have supplied
 * it before engine() is called, and the struct must outlive its use.
 */
#include <cassert>

#include "engine/core/engine_internal.h"

namespace fl {

namespace {
const EngineParts* g_parts = nullptr;
}  // namespace

EngineKey engine_key() { return {}; }

const EngineParts& engine() {
  assert(g_parts && "no Application is running");
  return *g_parts;
}

bool engine_running() { return g_parts != nullptr; }

void set_engine(const EngineParts* parts) { g_parts = parts; }

}  // namespace fl
