#include "framework/visibility.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/render/lights.h"

namespace fw {

namespace {
constexpr float kDaylight = 0.6f;  // light_level from which a figure is seen as well as can be
constexpr float kChest = 1.2f;
}  // namespace

float visibility(const fl::Vec3& feet) {
  float light = fl::light_level(fl::Application::current().scenes(), feet + fl::Vec3{0, kChest, 0});
  return std::clamp(light / kDaylight, kDarkest, 1.0f);
}

}  // namespace fw
