#pragma once
// Members that take an EngineKey belong to the engine's inner workings (bringing objects to life,
// attaching children, pending destroys, root lists, hook dispatch). Only engine code can make a
// key: the function that does is declared in engine_internal.h, which the build offers to the
// engine's own sources alone. Game and framework code sees these members but cannot call them.
namespace fl {

class EngineKey {
  EngineKey() = default;
  friend EngineKey engine_key();
};

}  // namespace fl
