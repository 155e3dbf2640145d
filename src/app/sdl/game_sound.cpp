#include "app/sdl/game_sound.h"

#include "engine/audio/openal/openal_backend.h"
#include "engine/app/application.h"
#include "engine/render/mesh_renderer.h"

namespace fl {

void open_sound(Application& app) {
  if (auto backend = OpenAlBackend::open()) app.audio().set_backend(std::move(backend));
}

void update_sound(Application& app) {
  // A scene without a camera (a menu) has only music and clicks, which are heard anywhere.
  Camera* camera = active_camera(app.scenes());
  Transform* at = camera ? &camera->object().transform : nullptr;
  app.audio().update(at ? at->position() : Vec3{}, at ? at->rotation() : Quat{}, app.clock().real_frame_time());
}

}  // namespace fl
