// glTF binary files from anywhere, as a player's own models come: a broken file must give a
// ModelError and nothing else; a good one is posed, skinned and checked for closed surfaces as the
// renderer would. No input may crash, hang or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("fireline_fuzz_model_" + std::to_string(getpid()) + ".glb");
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  try {
    auto model = fl::load_model(file);
    fl::Pose pose = model->rest_pose();
    for (auto& clip : model->clips)
      for (float t : {0.0f, clip.duration * 0.5f, clip.duration, -1.0f}) model->sample(clip, t, true, pose);
    auto joints = model->joint_matrices(model->node_matrices(pose));
    std::vector<fl::ModelVertex> posed;
    for (auto& primitives : model->meshes)
      for (auto& p : primitives) {
        fl::skin(p, joints, posed);
        fl::outward_winding(p);
      }
  } catch (const fl::ModelError&) {
  }
  return 0;
}
