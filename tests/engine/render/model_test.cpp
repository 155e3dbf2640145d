// Models from glTF files: a small file made here (an arm that swings on a root, one triangle)
// posed at known clip times, broken files refused with their name and reason, and scenes that
// name a missing model, variant or material refused when they load.
#include "engine/render/model.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/scene_library.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"

namespace fl {
namespace {

// Appends raw floats to the buffer and returns the accessor that reads them.
int add_floats(tinygltf::Model& m, const std::vector<float>& values, int type, int count) {
  // The reference stays valid because only the bytes inside buffer 0 grow here, never `m.buffers`
  // itself; the caller must have made that buffer first.
  auto& data = m.buffers[0].data;
  tinygltf::BufferView view;
  view.buffer = 0;
  // The offset is taken before the resize, so each array starts where the last one ended: 9
  // position floats fill bytes 0 to 35, and the normals after them start at 36. With nothing but
  // floats in the buffer, every offset is a multiple of 4, the alignment glTF asks of float data.
  view.byteOffset = data.size();
  view.byteLength = values.size() * sizeof(float);
  data.resize(data.size() + view.byteLength);
  std::memcpy(data.data() + view.byteOffset, values.data(), view.byteLength);
  m.bufferViews.push_back(view);
  tinygltf::Accessor a;
  a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
  a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  a.type = type;
  // Counts whole elements, not floats: 9 floats read as VEC3 make 3.
  a.count = static_cast<size_t>(count);
  // Only the clip's key times are scalars here, and glTF requires min and max on the accessor an
  // animation sampler takes its times from.
  if (type == TINYGLTF_TYPE_SCALAR) {
    a.minValues = {*std::min_element(values.begin(), values.end())};
    a.maxValues = {*std::max_element(values.begin(), values.end())};
  }
  m.accessors.push_back(a);
  return static_cast<int>(m.accessors.size()) - 1;
}

// root → arm (1 m up) → tip (1 m further); clip "swing" turns the arm 90° about z over 1 s. The root
// may carry a matrix, as some exporters write a node's place, and its triangle vertex colours of
// `colour_components` (0: none) going darker vertex by vertex; `spoil` breaks the file on purpose.
std::filesystem::path write_fixture(bool with_normals, const Mat4* root_matrix = nullptr, const std::string& name = "",
                                    int colour_components = 0,
                                    const std::function<void(tinygltf::Model&)>& spoil = {}) {
  tinygltf::Model m;
  m.buffers.resize(1);
  tinygltf::Material mat;
  mat.name = "fixture_paint";
  m.materials.push_back(mat);
  tinygltf::Primitive prim;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  prim.material = 0;
  prim.attributes["POSITION"] = add_floats(m, {0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3, 3);
  if (with_normals) prim.attributes["NORMAL"] = add_floats(m, {0, 0, 1, 0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3, 3);
  if (colour_components > 0) {
    std::vector<float> colours;
    for (float shade : {1.0f, 0.6f, 0.3f})
      for (int c = 0; c < colour_components; ++c) colours.push_back(c < 3 ? shade : 1.0f);
    int type = colour_components == 4   ? TINYGLTF_TYPE_VEC4
               : colour_components == 3 ? TINYGLTF_TYPE_VEC3
                                        : TINYGLTF_TYPE_VEC2;
    prim.attributes["COLOR_0"] = add_floats(m, colours, type, 3);
  }
  tinygltf::Mesh mesh;
  mesh.name = "triangle";
  mesh.primitives.push_back(prim);
  m.meshes.push_back(mesh);
  tinygltf::Node root, arm, tip;
  root.name = "root";
  root.mesh = 0;
  root.children = {1};
  if (root_matrix) root.matrix.assign(root_matrix->m.begin(), root_matrix->m.end());
  arm.name = "arm";
  arm.translation = {0, 1, 0};
  arm.children = {2};
  tip.name = "tip";
  tip.translation = {0, 1, 0};
  m.nodes = {root, arm, tip};
  tinygltf::Scene scene;
  scene.nodes = {0};
  m.scenes.push_back(scene);
  m.defaultScene = 0;
  tinygltf::AnimationSampler s;
  s.input = add_floats(m, {0, 1}, TINYGLTF_TYPE_SCALAR, 2);
  s.output = add_floats(m, {0, 0, 0, 1, 0, 0, 0.70710678f, 0.70710678f}, TINYGLTF_TYPE_VEC4, 2);
  s.interpolation = "LINEAR";
  tinygltf::AnimationChannel ch;
  ch.sampler = 0;
  ch.target_node = 1;
  ch.target_path = "rotation";
  tinygltf::Animation anim;
  anim.name = "swing";
  anim.samplers.push_back(s);
  anim.channels.push_back(ch);
  m.animations.push_back(anim);
  if (spoil) spoil(m);
  auto file = std::filesystem::path(::testing::TempDir()) / (!name.empty()  ? name + ".glb"
                                                             : with_normals ? "arm.glb"
                                                                            : "arm_no_normals.glb");
  tinygltf::TinyGLTF writer;
  EXPECT_TRUE(writer.WriteGltfSceneToFile(&m, file.string(), false, true, false, true));
  return file;
}

// The tolerance leaves room for expected values rounded to four decimals.
void expect_near(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(Model, PosesFollowTheClipInTheEnginesFrame) {
  auto model = load_model(write_fixture(true));
  ASSERT_EQ(model->nodes.size(), 3u);
  const AnimationClip* swing = model->clip("swing");
  ASSERT_TRUE(swing);
  EXPECT_FLOAT_EQ(swing->duration, 1);
  int tip = model->node("tip");
  // A negative index must stop the test here, because `tip_at` uses it to subscript the matrices.
  ASSERT_GE(tip, 0);
  auto tip_at = [&](const Pose& pose) { return model->node_matrices(pose)[tip].transform_point({0, 0, 0}); };

  expect_near(tip_at(model->rest_pose()), {0, 2, 0});
  // Half way: 45° about glTF's z, which bends toward glTF's -x, the engine's +x.
  Pose half = model->rest_pose();
  // The arm pivots at height 1 with the tip 1 m away, so at 45° the tip is at x = sin 45° = 0.7071
  // and y = 1 + cos 45° = 1.7071.
  model->sample(*swing, 0.5f, true, half);
  expect_near(tip_at(half), {0.7071f, 1.7071f, 0});
  Pose wrapped = model->rest_pose();
  // With looping on, 1.5 s in a 1 s clip wraps to 0.5 s and must give the same pose as above.
  model->sample(*swing, 1.5f, true, wrapped);
  expect_near(tip_at(wrapped), {0.7071f, 1.7071f, 0});
  Pose held = model->rest_pose();
  // With looping off, a time past the end holds the last key: the full 90° lays the tip level with
  // the pivot, at (1, 1, 0).
  model->sample(*swing, 7.0f, false, held);
  expect_near(tip_at(held), {1, 1, 0});
  // Blending half way from rest to the end is the half-way pose.
  expect_near(tip_at(blend(model->rest_pose(), held, 0.5f)), {0.7071f, 1.7071f, 0});

  ASSERT_EQ(model->meshes.size(), 1u);
  EXPECT_EQ(model->meshes[0][0].material, "fixture_paint");
  EXPECT_FLOAT_EQ(model->meshes[0][0].vertices[1].position.x, -1) << "x is mirrored";
}

// A node's matrix stands for its translation, rotation and scale, a mirror included; a shear, which
// a pose cannot hold, is logged and left out.
TEST(Model, NodeMatricesBecomeTheNodesPlaceTurnAndSize) {
  Mat4 sheared = from_trs({1, 0, 0}, Quat{}, {1, 1, 1});
  sheared(0, 1) = 0.5f;
  struct Case {
    const char* name;
    Mat4 matrix;  // in the file's frame
    bool kept;
  };
  const Case cases[] = {
      {"moved, stood up and scaled to metres",
       from_trs({1, 2, 3}, Quat::axis_angle({1, 0, 0}, -90), {0.01f, 0.01f, 0.01f}), true},
      {"turned about a slant axis, scaled unevenly",
       from_trs({0, 0, -4}, Quat::axis_angle(Vec3{1, 2, 3}.normalized(), 130), {2, 0.5f, 3}), true},
      {"turned half round", from_trs({0, 0, 0}, Quat::axis_angle({0, 1, 0}, 180), {1, 1, 1}), true},
      {"mirrored", from_trs({0, 1, 0}, Quat::axis_angle({0, 1, 0}, 30), {-1, 1, 1}), true},
      {"sheared", sheared, false},
  };
  auto mirrored = [](Vec3 v) { return Vec3{-v.x, v.y, v.z}; };
  for (const Case& c : cases) {
    log().clear();
    auto model = load_model(write_fixture(true, &c.matrix, "matrix"));
    Mat4 root = model->node_matrices(model->rest_pose())[model->node("root")];
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{0.3f, -2, 5}}) {
      Vec3 expected = mirrored(c.matrix.transform_point(mirrored(p)));
      Vec3 got = root.transform_point(p);
      float off = (got - expected).length();
      if (c.kept) {
        EXPECT_LT(off, 1e-4f * std::max(1.0f, expected.length()))
            << c.name << " at " << p.x << "," << p.y << "," << p.z;
      }
    }
    const bool logged = std::any_of(log().lines().begin(), log().lines().end(), [](const std::string& line) {
      return line.find("node \"root\" has a matrix with shear; drawn without it") != std::string::npos;
    });
    EXPECT_EQ(logged, !c.kept) << c.name;
  }
}

// Models made by another tool (tests/fixtures/models, from tools/assets/foreign_models.blender.py):
// a mesh in centimetres lying on its back, stood up and scaled by its node's matrix, with an unnamed
// material of its own whose picture is inside the file or beside it.
TEST(Model, AModelFromAnotherToolHasItsSizeItsUprightAndItsOwnMaterial) {
  const auto fixtures = std::filesystem::path(FIRELINE_SOURCE_DIR) / "tests" / "fixtures" / "models";
  std::ifstream picture_file(fixtures / "foreign_figure_stripes.png", std::ios::binary);
  const std::vector<unsigned char> stripes{std::istreambuf_iterator<char>(picture_file), {}};
  ASSERT_FALSE(stripes.empty());
  for (const char* name : {"foreign_figure", "foreign_figure_external"}) {
    auto model = load_model(fixtures / (std::string(name) + ".glb"));
    EXPECT_NEAR(model->bounds_min.y, 0, 1e-3f) << name;
    EXPECT_NEAR(model->bounds_max.y, 1.8f, 1e-3f) << name << ": stands 1.8 m tall";
    EXPECT_NEAR(model->bounds_max.x - model->bounds_min.x, 0.5f, 1e-3f) << name;
    EXPECT_NEAR(model->bounds_max.z - model->bounds_min.z, 0.5f, 1e-3f) << name;
    EXPECT_NEAR((model->bounds_max.x + model->bounds_min.x) / 2, -0.3f, 1e-3f) << name << ": x is mirrored";
    const ModelPrimitive& prim = model->meshes.at(0).at(0);
    EXPECT_EQ(prim.material, "") << name;
    EXPECT_EQ(&prim.surface(MaterialLibrary::shipped()), &prim.own_material) << name;
    EXPECT_NEAR(prim.own_material.roughness, 0.7f, 1e-3f) << name;
    ASSERT_TRUE(prim.own_material.base_picture) << name;
    EXPECT_EQ(prim.own_material.base_picture->bytes, stripes) << name;
    EXPECT_FALSE(prim.own_material.normal_picture) << name;
  }
}

// A model names its outside pictures by address; one that points out of the model's own folder is
// not read (the model loads without it) and the log names it.
TEST(Model, AModelReadsNoFileOutsideItsFolder) {
  const auto fixtures = std::filesystem::path(FIRELINE_SOURCE_DIR) / "tests" / "fixtures" / "models";
  const auto dir = std::filesystem::path(::testing::TempDir()) / "escape";
  std::filesystem::create_directories(dir / "model");
  std::filesystem::copy_file(fixtures / "foreign_figure_stripes.png", dir / "foreign_figure_stripes.png",
                             std::filesystem::copy_options::overwrite_existing);
  tinygltf::TinyGLTF io;
  tinygltf::Model gltf;
  std::string error, warning;
  ASSERT_TRUE(io.LoadBinaryFromFile(&gltf, &error, &warning, (fixtures / "foreign_figure_external.glb").string())) << error;
  for (const char* uri : {"../foreign_figure_stripes.png", "/etc/hostname"}) {
    gltf.images.at(0).uri = uri;
    gltf.images.at(0).image.clear();
    const auto file = dir / "model" / "escape.glb";
    ASSERT_TRUE(io.WriteGltfSceneToFile(&gltf, file.string(), false, true, false, true));
    log().clear();
    auto model = load_model(file);
    EXPECT_FALSE(model->meshes.at(0).at(0).own_material.base_picture) << "read " << uri;
    const bool logged = std::any_of(log().lines().begin(), log().lines().end(), [&](const std::string& line) {
      return line.find("is outside the model's folder and is not read") != std::string::npos &&
             line.find(std::filesystem::path(uri).filename().string()) != std::string::npos;
    });
    EXPECT_TRUE(logged) << uri;
  }
}

// Posing moves each vertex by the weighted sum of its joints, its normal and tangent with it.
// The asset scripts bake ambient occlusion into vertex colours; RGB and RGBA both carry it, a model
// without keeps white, and colours of another shape are refused.
TEST(Model, BakedOcclusionComesAsVertexColours) {
  for (int components : {3, 4}) {
    auto model = load_model(write_fixture(true, nullptr, "shaded" + std::to_string(components), components));
    const auto& v = model->meshes[0][0].vertices;
    EXPECT_FLOAT_EQ(v[0].color[0], 1);
    EXPECT_FLOAT_EQ(v[1].color[1], 0.6f);
    EXPECT_FLOAT_EQ(v[2].color[2], 0.3f);
  }
  EXPECT_FLOAT_EQ(load_model(write_fixture(true))->meshes[0][0].vertices[2].color[1], 1);
  try {
    load_model(write_fixture(true, nullptr, "shaded2", 2));
    ADD_FAILURE() << "two-component colours accepted";
  } catch (const ModelError& e) {
    EXPECT_NE(std::string(e.what()).find("COLOR_0 has 2 components, 3 or 4 expected"), std::string::npos) << e.what();
  }
}

TEST(Model, SkinningBlendsTheVertexJoints) {
  ModelPrimitive p;
  ModelVertex whole, halves, unweighted;
  whole.position = halves.position = unweighted.position = {1, 0, 0};
  whole.normal = halves.normal = unweighted.normal = {1, 0, 0};
  whole.joints = {1, 0, 0, 0}, whole.weights = {1, 0, 0, 0};
  halves.joints = {0, 1, 0, 0}, halves.weights = {0.5f, 0.5f, 0, 0};
  p.vertices = {whole, halves, unweighted};
  // Joint 0 stays; joint 1 turns a quarter about y and lifts by 2.
  std::vector<Mat4> joints = {Mat4{}, translation({0, 2, 0}) * rotation(Quat::from_euler_degrees({0, 90, 0}))};
  Vec3 turned = Quat::from_euler_degrees({0, 90, 0}).rotate({1, 0, 0});
  std::vector<ModelVertex> out;
  skin(p, joints, out);
  ASSERT_EQ(out.size(), 3u);
  expect_near(out[0].position, turned + Vec3{0, 2, 0});
  expect_near(out[0].normal, turned);
  expect_near(Vec3{out[0].tangent[0], out[0].tangent[1], out[0].tangent[2]},
              Quat::from_euler_degrees({0, 90, 0}).rotate({1, 0, 0}));
  expect_near(out[1].position, (Vec3{1, 0, 0} + turned + Vec3{0, 2, 0}) * 0.5f);
  expect_near(out[2].position, {1, 0, 0});
}

// A unit cube as exporters write it: four corners of its own for each face (split at the seams),
// two triangles a face turning counter-clockwise seen from outside.
ModelPrimitive cube(int faces = 6) {
  ModelPrimitive p;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int f = 0; f < faces; ++f) {
    float sign = f % 2 ? -1.0f : 1.0f;
    Vec3 n = axes[f / 2] * sign, u = axes[(f / 2 + 1) % 3] * (0.5f * sign), v = axes[(f / 2 + 2) % 3] * 0.5f;
    auto first = static_cast<std::uint32_t>(p.vertices.size());
    for (Vec3 corner : {n * 0.5f - u - v, n * 0.5f + u - v, n * 0.5f + u + v, n * 0.5f - u + v}) {
      ModelVertex vertex;
      vertex.position = corner;
      p.vertices.push_back(vertex);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) p.indices.push_back(first + i);
  }
  return p;
}

TEST(Model, ClosedPrimitivesKnowWhichWayTheirFacesTurn) {
  auto reversed = [](ModelPrimitive p) {
    for (size_t t = 0; t < p.indices.size(); t += 3) std::swap(p.indices[t + 1], p.indices[t + 2]);
    return p;
  };
  ModelPrimitive torn = cube();
  std::swap(torn.indices[1], torn.indices[2]);  // one triangle turned against its neighbours
  ModelPrimitive stray = cube();
  stray.indices.push_back(static_cast<std::uint32_t>(stray.vertices.size()));  // an index past the corners
  stray.indices.push_back(0), stray.indices.push_back(1);
  const std::pair<const char*, std::pair<ModelPrimitive, Winding>> cases[] = {
      {"cube", {cube(), Winding::CounterClockwise}},
      {"cube turned inside out", {reversed(cube()), Winding::Clockwise}},
      {"cube without its last face", {cube(5), Winding::Open}},
      {"a single square", {cube(1), Winding::Open}},
      {"one triangle turned", {torn, Winding::Open}},
      {"an index past the corners", {stray, Winding::Open}},
  };
  for (auto& [name, c] : cases) EXPECT_EQ(outward_winding(c.first), c.second) << name;
}

TEST(Model, BrokenFilesAreRefusedWithTheirNameAndReason) {
  auto garbage = std::filesystem::path(::testing::TempDir()) / "garbage.glb";
  std::ofstream(garbage) << "not a model at all";
  struct Case {
    std::filesystem::path file;
    const char* reason;
  };
  // Files whose indices, offsets and counts point outside what they hold.
  auto spoilt = [](const std::string& name, std::function<void(tinygltf::Model&)> spoil) {
    return write_fixture(true, nullptr, name, 0, spoil);
  };
  auto with_indices = [](tinygltf::Model& m, int component_type, std::vector<unsigned char> bytes) {
    auto& data = m.buffers[0].data;
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = bytes.size();
    data.insert(data.end(), bytes.begin(), bytes.end());
    m.bufferViews.push_back(view);
    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
    a.componentType = component_type;
    a.type = TINYGLTF_TYPE_SCALAR;
    a.count = bytes.size() / 4;
    m.accessors.push_back(a);
    m.meshes[0].primitives[0].indices = static_cast<int>(m.accessors.size()) - 1;
  };
  const float negative[3] = {-1.0f, 3e9f, 0.0f};
  std::vector<unsigned char> float_bytes(12);
  std::memcpy(float_bytes.data(), negative, 12);
  const std::uint32_t too_far[3] = {0, 1, 7};
  std::vector<unsigned char> index_bytes(12);
  std::memcpy(index_bytes.data(), too_far, 12);
  for (const Case& c : {Case{"/no/such/dir/ghost.glb", "no such file"}, Case{garbage, ""},
                        Case{write_fixture(false), "mesh \"triangle\" lacks positions or normals"},
                        Case{spoilt("no_such_accessor", [](auto& m) { m.meshes[0].primitives[0].attributes["POSITION"] = 99; }),
                             "accessor 99 does not exist"},
                        Case{spoilt("no_such_buffer", [](auto& m) { m.bufferViews[0].buffer = 5; }), ""},
                        Case{spoilt("count_past_the_end", [](auto& m) { m.accessors[0].count = std::size_t{1} << 61; }),
                             "accessor 0 runs past the end of its buffer"},
                        Case{spoilt("float_indices", [&](auto& m) { with_indices(m, TINYGLTF_COMPONENT_TYPE_FLOAT, float_bytes); }),
                             "holds no unsigned integers"},
                        Case{spoilt("index_past_the_vertices",
                                    [&](auto& m) { with_indices(m, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, index_bytes); }),
                             "mesh \"triangle\" names a vertex it does not have"},
                        Case{spoilt("node_loop", [](auto& m) { m.nodes[2].children = {0}; }), "loop"}}) {
    try {
      load_model(c.file);
      ADD_FAILURE() << "accepted " << c.file;
    } catch (const ModelError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(c.file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
  }
}

TEST(Model, ScenesNamingAMissingModelOrMaterialAreRefused) {
  SceneLibrary library(std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes");
  struct Case {
    const char* component;
    const char* message;
  };
  for (const Case& c :
       {Case{R"({"type": "MeshRenderer", "model": "no_such_model"})", "no_such_model.glb: no such file"},
        Case{R"({"type": "MeshRenderer", "material": "no_such_paint"})", "no material \"no_such_paint\""},
        Case{R"({"type": "MeshRenderer", "variants": ["people/soldier", "no_such_look"]})",
             "no_such_look.glb: no such file"}}) {
    library.add_inline("broken",
                       std::string(R"({"objects": [{"name": "thing", "components": [)") + c.component + "]}]}");
    try {
      library.build("broken");
      ADD_FAILURE() << "accepted " << c.component;
    } catch (const SceneError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("object \"thing\""), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

// A material's textures are checked when it is asked for: a missing file and a file that is not a
// PNG picture are named with the reason; a name given in two files is refused when they are read.
TEST(MaterialLibrary, BrokenTexturesAndTwiceGivenNamesAreNamed) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / "materials_fixture";
  // A `b.json` left by an earlier run would repeat "plain" and make the first library below throw.
  fs::remove_all(dir);
  fs::create_directories(dir / "materials");
  fs::create_directories(dir / "textures");
  // The name ends in .png but the content starts like a GIF, so only a check of the bytes can
  // refuse it.
  std::ofstream(dir / "textures" / "fake.png") << "GIF89a and more";
  std::ofstream(dir / "materials" / "a.json")
      << R"({"materials": {"lost": {"base": "missing.png"}, "fake": {"base": "fake.png"}, "plain": {"tint": [1, 0, 0]}}})";
  // Construction has to succeed although "lost" and "fake" have unusable textures; each is refused
  // only by its own `get` below.
  MaterialLibrary library(dir / "materials", dir / "textures");
  EXPECT_FLOAT_EQ(library.get("plain").tint.g, 0);
  // "plain" gives no roughness, so this is the default.
  EXPECT_FLOAT_EQ(library.get("plain").roughness, 0.8f);
  struct Case {
    const char* name;
    std::string message;
  };
  for (const Case& c : {Case{"lost", (dir / "textures" / "missing.png").string() + ": no such file"},
                        Case{"fake", (dir / "textures" / "fake.png").string() + ": not a PNG picture"}}) {
    try {
      library.get(c.name);
      ADD_FAILURE() << "accepted " << c.name;
    } catch (const MaterialError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Written only now, because the first library had to load without the repeated name.
  std::ofstream(dir / "materials" / "b.json") << R"({"materials": {"plain": {}}})";
  try {
    MaterialLibrary twice(dir / "materials", dir / "textures");
    ADD_FAILURE() << "a name given twice was accepted";
  } catch (const MaterialError& e) {
    // The message names `a.json`, the file that already holds the name, so `a.json` has to be read
    // before `b.json`.
    EXPECT_NE(std::string(e.what()).find("\"plain\" is already a material of a.json"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace fl
