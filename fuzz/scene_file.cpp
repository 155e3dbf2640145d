// Scene files from anywhere: build, start and a few frames. A broken file must give a SceneError
// and nothing else; no input may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/application.h"
#include "engine/data/scene_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fl::Application app;
  app.scenes().library().add_inline("fuzzed", std::string(reinterpret_cast<const char*>(data), size));
  try {
    app.start("fuzzed");
  } catch (const fl::SceneError&) {
    return 0;
  }
  app.run_frames(5);
  return 0;
}
