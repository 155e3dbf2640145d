#pragma once
// The engine's inner door: included only by sources of the engine target, which alone defines
// FIRELINE_ENGINE_INTERNAL. Game and framework code goes through the public headers.
#ifndef FIRELINE_ENGINE_INTERNAL
#error "engine internals: only the engine's own sources may include this header; use the public engine headers"
#endif

#include "engine/core/engine_key.h"

namespace fl {

class Application;
class AudioSystem;
class Clock;
class Host;
class PhysicsWorld;
class PreferenceStore;
class SceneManager;
class Scheduler;
class World;

EngineKey engine_key();

// The running application's parts, for engine code below the application. The Application fills
// it in while it lives; there is one at a time.
struct EngineParts {
  Application* app = nullptr;
  Clock* clock = nullptr;
  PreferenceStore* prefs = nullptr;
  SceneManager* scenes = nullptr;
  Host* host = nullptr;
  Scheduler* scheduler = nullptr;
  World* world = nullptr;
  PhysicsWorld* physics = nullptr;
  AudioSystem* audio = nullptr;
};

const EngineParts& engine();  // asserts that an application runs
bool engine_running();
void set_engine(const EngineParts* parts);  // null when the application goes

}  // namespace fl
