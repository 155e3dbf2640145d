// How long a soldier's pose takes: the renderer asks for one per soldier per frame.
#include <benchmark/benchmark.h>

#include "engine/host/host.h"
#include "engine/render/model.h"

namespace {

// Sampling a clip, blending from another and making the joint matrices that pose the vertices.
void BM_SoldierPose(benchmark::State& state) {
  auto model = fl::load_model(fl::game_root() / "assets" / "models" / "people" / "soldier.glb");
  const fl::AnimationClip* walk = model->clip("walk");
  const fl::AnimationClip* run = model->clip("run");
  float t = 0;
  for (auto _ : state) {
    fl::Pose a = model->rest_pose(), b = model->rest_pose();
    model->sample(*walk, t, true, a);
    model->sample(*run, t, true, b);
    auto joints = model->joint_matrices(model->node_matrices(fl::blend(a, b, 0.5f)));
    benchmark::DoNotOptimize(joints.data());
    t += 1.0f / 60;
  }
}
BENCHMARK(BM_SoldierPose);

// Posing a soldier's vertices, as the renderer does once a frame for each soldier whose pose changed.
void BM_SkinSoldier(benchmark::State& state) {
  auto model = fl::load_model(fl::game_root() / "assets" / "models" / "people" / "soldier.glb");
  fl::Pose pose = model->rest_pose();
  model->sample(*model->clip("walk"), 0.3f, true, pose);
  auto joints = model->joint_matrices(model->node_matrices(pose));
  std::vector<fl::ModelVertex> out;
  for (auto _ : state) {
    for (auto& primitive : model->meshes[0]) fl::skin(primitive, joints, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SkinSoldier);

// Reading a character file (the first scene that names it pays this once).
void BM_LoadSoldier(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(fl::load_model(fl::game_root() / "assets" / "models" / "people" / "soldier.glb"));
}
BENCHMARK(BM_LoadSoldier);

}  // namespace
