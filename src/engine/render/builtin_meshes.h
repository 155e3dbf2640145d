#pragma once
// The unit meshes a MeshRenderer names ("box", "plane", "sphere", "capsule", "cylinder"), built as
// primitives to upload. Box, sphere and cylinder fill the 1×1×1 cube; the capsule is 1 across and
// 2 tall; the plane is 10×10 on the ground (x/z), facing up. All are centred on the object.
#include <map>
#include <string>

#include "engine/render/model.h"

namespace fl {

std::map<std::string, ModelPrimitive> builtin_meshes();

}  // namespace fl
