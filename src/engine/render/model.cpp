/*
 * Loads binary glTF files into plain model data and turns that data into poses, matrices and
 * skinned vertices. load_model parses a file with tinygltf, whose file access goes through
 * callbacks bound to the model's folder; convert then checks the indices, mirrors the geometry
 * into the engine's frame and lays the nodes out parent-first. ModelLibrary keeps each loaded
 * model, or its error text, by name. For a posed model, sample overwrites parts of a rest pose,
 * blend may mix two of them, and node_matrices, joint_matrices and skin follow in that order.
 */
#include "engine/render/model.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/render/distance_lod.h"
#include "engine/render/gltf_reader.h"

namespace fl {

namespace {

// glTF's right-handed frame to the engine's left-handed one: a mirror in x.
Vec3 mirror(const Vec3& v) { return {-v.x, v.y, v.z}; }
// A mirror in x keeps the x part of a rotation's axis and reverses the other two: a turn of 90
// degrees about y becomes -90 about y, while one about x stays as it is.
Quat mirror(const Quat& q) { return {q.w, q.x, -q.y, -q.z}; }
// Mirrors both the input and the output side of the matrix, so row 0 and column 0 change sign.
// Element (0, 0) is negated twice and ends unchanged; the x translation at (0, 3) is negated once.
Mat4 mirror(const Mat4& m) {
  Mat4 r = m;
  for (int i = 0; i < 4; ++i) {
    r(0, i) = -r(0, i);
    r(i, 0) = -r(i, 0);
  }
  return r;
}

// q and -q are the same rotation, so b is negated when the two lie in opposite halves; otherwise
// the blend would take the long way round. The straight-line mix is shorter than unit length,
// hence the normalizing.
Quat nlerp(const Quat& a, Quat b, float t) {
  if (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0) b = {-b.w, -b.x, -b.y, -b.z};
  return Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}.normalized();
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// The picture a material's texture slot shows, as the file carries it (-1: none).
std::shared_ptr<const EmbeddedPicture> picture(const GltfReader& r, const tinygltf::Model& gltf, int texture) {
  if (texture < 0) return nullptr;
  if (texture >= static_cast<int>(gltf.textures.size())) r.fail(fmt::format("texture {} does not exist", texture));
  int source = gltf.textures[texture].source;
  if (source < 0 || source >= static_cast<int>(gltf.images.size()))
    r.fail(fmt::format("texture {} shows a missing picture", texture));
  const auto& image = gltf.images[source];
  if (image.image.empty()) return nullptr;  // a picture the file names but does not carry
  // The file and picture index together name the picture, so two materials showing the same source
  // carry the same name, though each gets its own copy of the bytes.
  return std::make_shared<const EmbeddedPicture>(
      EmbeddedPicture{fmt::format("{}#picture{}", r.file().string(), source), image.image});
}

// A metallic-roughness material as the engine draws it: colour (factor and picture), roughness and
// normal picture. Metalness has no place in the game's shading and is left out.
Material own_material(const GltfReader& r, const tinygltf::Model& gltf, int index) {
  const auto& g = gltf.materials[index];
  const auto& pbr = g.pbrMetallicRoughness;
  Material m;
  m.name = g.name;
  if (pbr.baseColorFactor.size() == 4)
    m.tint = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
              static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
  m.roughness = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f);
  m.base_picture = picture(r, gltf, pbr.baseColorTexture.index);
  m.normal_picture = picture(r, gltf, g.normalTexture.index);
  return m;
}

int attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

// Positions and normals are required, the other attributes optional. Everything is read and
// matched against the vertex count first, so the vertex loop can index the flat arrays without
// further size checks.
ModelPrimitive read_primitive(const GltfReader& r, const tinygltf::Model& gltf, const tinygltf::Primitive& p,
                              const std::string& mesh_name) {
  if (p.mode != TINYGLTF_MODE_TRIANGLES) r.fail(fmt::format("mesh \"{}\" is not made of triangles", mesh_name));
  int pos = attribute(p, "POSITION"), nrm = attribute(p, "NORMAL");
  if (pos < 0 || nrm < 0) r.fail(fmt::format("mesh \"{}\" lacks positions or normals", mesh_name));
  ModelPrimitive out;
  if (p.material >= static_cast<int>(gltf.materials.size()))
    r.fail(fmt::format("mesh \"{}\" names a missing material", mesh_name));
  if (p.material >= 0) {
    out.material = gltf.materials[p.material].name;
    out.own_material = own_material(r, gltf, p.material);
  }
  auto positions = r.floats(pos, 3), normals = r.floats(nrm, 3);
  const size_t n = positions.size() / 3;
  if (normals.size() != positions.size()) r.fail(fmt::format("mesh \"{}\" has fewer normals than positions", mesh_name));
  // An absent attribute gives an empty vector, which the vertex loop takes as "leave the default".
  // One that is present must hold exactly comps values per vertex: 10 vertices need 20 for
  // TEXCOORD_0.
  auto optional = [&](const char* name, int comps, auto read) {
    int a = attribute(p, name);
    auto v = a < 0 ? decltype(read(a)){} : read(a);
    if (a >= 0 && v.size() != n * comps)
      r.fail(fmt::format("mesh \"{}\": {} does not match its positions", mesh_name, name));
    return v;
  };
  auto tangents = optional("TANGENT", 4, [&](int a) { return r.floats(a, 4); });
  auto uvs = optional("TEXCOORD_0", 2, [&](int a) { return r.floats(a, 2); });
  auto weights = optional("WEIGHTS_0", 4, [&](int a) { return r.floats(a, 4); });
  auto joints = optional("JOINTS_0", 4, [&](int a) { return r.integers(a, 4); });
  // Vertex colours come as RGB or RGBA; their alpha is not used.
  int colour_components = attribute(p, "COLOR_0") < 0 ? 3 : r.components(attribute(p, "COLOR_0"));
  if (colour_components != 3 && colour_components != 4)
    r.fail(fmt::format("mesh \"{}\": COLOR_0 has {} components, 3 or 4 expected", mesh_name, colour_components));
  auto colours = optional("COLOR_0", colour_components, [&](int a) { return r.floats(a, colour_components); });
  out.vertices.resize(n);
  for (size_t i = 0; i < n; ++i) {
    ModelVertex& v = out.vertices[i];
    v.position = mirror(Vec3{positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]});
    v.normal = mirror(Vec3{normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]});
    // The fourth value is the sign that builds the bitangent from the cross product of normal and
    // tangent. A mirror reverses cross products, so the sign flips along with x.
    if (!tangents.empty())
      v.tangent = {-tangents[i * 4], tangents[i * 4 + 1], tangents[i * 4 + 2], -tangents[i * 4 + 3]};
    if (!uvs.empty()) v.uv = {uvs[i * 2], uvs[i * 2 + 1]};
    if (!joints.empty())
      for (int c = 0; c < 4; ++c) {
        // Checked before the cast, which would otherwise wrap 65536 to joint 0. Whether the skin
        // has the joint is checked in convert, once the skin is read.
        if (joints[i * 4 + c] > UINT16_MAX) r.fail(fmt::format("mesh \"{}\" names a joint beyond 65535", mesh_name));
        v.joints[c] = static_cast<std::uint16_t>(joints[i * 4 + c]);
      }
    if (!weights.empty())
      for (int c = 0; c < 4; ++c) v.weights[c] = weights[i * 4 + c];
    if (!colours.empty())
      for (int c = 0; c < 3; ++c) v.color[c] = colours[i * colour_components + c];
  }
  if (p.indices >= 0) {
    out.indices = r.integers(p.indices, 1);
  } else {
    // Without indices the vertices are the triangle list in order, so 0, 1, 2 and so on is written
    // out and later code has just one form to handle.
    out.indices.resize(n);
    for (size_t i = 0; i < n; ++i) out.indices[i] = static_cast<std::uint32_t>(i);
  }
  if (out.indices.size() % 3) r.fail(fmt::format("mesh \"{}\" has a broken triangle list", mesh_name));
  for (auto i : out.indices)
    if (i >= n) r.fail(fmt::format("mesh \"{}\" names a vertex it does not have", mesh_name));
  // Mirroring the positions turned each triangle's facing round; swapping its last two corners,
  // (0, 1, 2) to (0, 2, 1), turns it back. Steps of three stay in range because the size was
  // checked above.
  for (size_t i = 0; i < out.indices.size(); i += 3) std::swap(out.indices[i + 1], out.indices[i + 2]);
  return out;
}

// A rotation from the orthonormal columns of a matrix (Shepperd's method: the largest of the four
// candidates keeps the division well away from zero).
Quat rotation_of(const Vec3& x, const Vec3& y, const Vec3& z) {
  float trace = x.x + y.y + z.z;
  Quat q;
  // Here s is above 2, so the divisions are well conditioned. A quarter turn about z has trace 1,
  // so s is 2.83 and both w and z come out as 0.707.
  if (trace > 0) {
    float s = std::sqrt(trace + 1) * 2;
    q = {s / 4, (y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s};
  } else if (x.x > y.y && x.x > z.z) {
    // Half turns end up in these branches, as their trace is -1 and w is 0. For one about x, s is
    // 4 and the result is (0, 1, 0, 0).
    float s = std::sqrt(1 + x.x - y.y - z.z) * 2;
    q = {(y.z - z.y) / s, s / 4, (y.x + x.y) / s, (z.x + x.z) / s};
  } else if (y.y > z.z) {
    float s = std::sqrt(1 + y.y - x.x - z.z) * 2;
    q = {(z.x - x.z) / s, (y.x + x.y) / s, s / 4, (z.y + y.z) / s};
  } else {
    float s = std::sqrt(1 + z.z - x.x - y.y) * 2;
    q = {(x.y - y.x) / s, (z.x + x.z) / s, (z.y + y.z) / s, s / 4};
  }
  return q.normalized();
}

// A node's matrix as translation, rotation and scale. What a pose cannot hold (a shear, a
// projection) is dropped, and named in `lost`.
NodePose decompose(const Mat4& m, std::string& lost) {
  NodePose p;
  p.translation = {m(0, 3), m(1, 3), m(2, 3)};
  Vec3 x{m(0, 0), m(1, 0), m(2, 0)}, y{m(0, 1), m(1, 1), m(2, 1)}, z{m(0, 2), m(1, 2), m(2, 2)};
  p.scale = {x.length(), y.length(), z.length()};
  // An axis of no length has no direction to divide out, so this returns early with the
  // translation and scale set and the rotation left at its default.
  if (p.scale.x < 1e-8f || p.scale.y < 1e-8f || p.scale.z < 1e-8f) {
    lost = "a matrix that flattens it";
    return p;
  }
  x = x / p.scale.x, y = y / p.scale.y, z = z / p.scale.z;
  // A rotation cannot hold a mirror, so the sign goes to the x scale. Columns (2, 0, 0), (0, -1,
  // 0), (0, 0, 1) become scale (-2, 1, 1) with a half turn about z, whose product is the same
  // matrix.
  if (dot(x, cross(y, z)) < 0) p.scale.x = -p.scale.x, x = x * -1.0f;  // a mirror: kept in the scale
  constexpr float kSquare = 1e-3f;
  // The columns have unit length by now, so these products are cosines: 0.001 allows about 0.06
  // degrees away from a right angle before it counts as shear.
  if (std::abs(dot(x, y)) > kSquare || std::abs(dot(y, z)) > kSquare || std::abs(dot(z, x)) > kSquare) {
    lost = "a matrix with shear";
    y = (y - x * dot(x, y)).normalized();  // the rotation that keeps x and the plane of x and y
    // The cross product gives the right-handed set that rotation_of needs, as any mirror was
    // already moved into the scale.
    z = cross(x, y);
  }
  // Only one reason is kept, so a projection replaces a shear noted above.
  if (std::abs(m(3, 0)) + std::abs(m(3, 1)) + std::abs(m(3, 2)) > 1e-6f || std::abs(m(3, 3) - 1) > 1e-6f)
    lost = "a matrix with a projection";
  p.rotation = rotation_of(x, y, z);
  return p;
}

NodePose node_pose(const tinygltf::Node& n, const std::filesystem::path& file) {
  NodePose p;
  // A matrix takes the place of separate translation, rotation and scale. glTF stores it
  // column-major as Mat4 does, so the 16 numbers copy straight across; the mirror comes before the
  // split so that the parts are in the engine's frame.
  if (n.matrix.size() == 16) {
    Mat4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(n.matrix[i]);
    std::string lost;
    p = decompose(mirror(m), lost);
    if (!lost.empty()) log().info("model {}: node \"{}\" has {}; drawn without it", file.string(), n.name, lost);
    return p;
  }
  if (n.translation.size() == 3)
    p.translation = mirror(Vec3{static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                static_cast<float>(n.translation[2])});
  // glTF writes a quaternion as x, y, z, w while Quat takes w first, hence index 3 in front.
  if (n.rotation.size() == 4)
    p.rotation = mirror(Quat{static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                             static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])});
  // Scale runs along the node's own axes, and a mirror in x leaves a diagonal matrix unchanged, so
  // no sign flips here.
  if (n.scale.size() == 3)
    p.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
  return p;
}

Model convert(const tinygltf::Model& gltf, const std::filesystem::path& file) {
  GltfReader r(gltf, file);
  Model m;
  m.file = file;
  std::map<int, std::vector<ModelPrimitive>> meshes;  // by glTF mesh index
  // Nodes in parent-first order, from the scene's roots (or every root when there is no scene).
  std::vector<int> parent_of(gltf.nodes.size(), -1);
  for (size_t i = 0; i < gltf.nodes.size(); ++i)
    for (int c : gltf.nodes[i].children) {
      // A node listed as a child twice is refused as well, so each node has at most one parent.
      if (c < 0 || c >= static_cast<int>(gltf.nodes.size()) || parent_of[c] != -1) r.fail("a broken node hierarchy");
      parent_of[c] = static_cast<int>(i);
    }
  std::vector<int> order, index_of(gltf.nodes.size(), -1);
  std::vector<std::pair<int, int>> todo;  // glTF node, engine parent
  // Roots are the nodes that no other node lists as a child. They are pushed last to first, so the
  // stack hands them out in file order.
  for (size_t i = gltf.nodes.size(); i-- > 0;)
    if (parent_of[i] == -1) todo.push_back({static_cast<int>(i), -1});
  while (!todo.empty()) {
    // Taken as a copy, because the entry is popped at once and the stack grows again further down.
    auto [g, parent] = todo.back();
    todo.pop_back();
    if (index_of[g] != -1) r.fail("a node hierarchy with a loop");
    // The index this node is about to get. Its children are pushed with it as their parent, so a
    // parent's index is lower than its child's, which node_matrices relies on.
    index_of[g] = static_cast<int>(m.nodes.size());
    const auto& n = gltf.nodes[g];
    ModelNode node;
    node.name = n.name;
    node.parent = parent;
    node.rest = node_pose(n, file);
    node.collision = n.name.rfind("col_", 0) == 0;
    node.skinned = n.skin >= 0;
    if (n.mesh >= 0) {
      if (n.mesh >= static_cast<int>(gltf.meshes.size())) r.fail(fmt::format("node \"{}\" names a missing mesh", n.name));
      // Nodes may share a mesh; it is read once, under its glTF index. Meshes that no node uses
      // are never read.
      if (!meshes.count(n.mesh)) {
        std::vector<ModelPrimitive> prims;
        for (auto& p : gltf.meshes[n.mesh].primitives) prims.push_back(read_primitive(r, gltf, p, gltf.meshes[n.mesh].name));
        meshes[n.mesh] = std::move(prims);
      }
      node.mesh = n.mesh;
    }
    m.nodes.push_back(node);
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) todo.push_back({*it, index_of[g]});
  }
  // Nodes that are each other's parents all round are reached from no root.
  if (m.nodes.size() != gltf.nodes.size()) r.fail("a node hierarchy with a loop");
  // Mesh indices made dense.
  std::map<int, int> dense;
  // Runs in rising glTF index: if nodes use meshes 2 and 5, these become 0 and 1, and the nodes
  // are renumbered to match below.
  for (auto& [g, prims] : meshes) {
    dense[g] = static_cast<int>(m.meshes.size());
    m.meshes.push_back(std::move(prims));
  }
  for (auto& n : m.nodes)
    if (n.mesh >= 0) n.mesh = dense[n.mesh];

  if (gltf.skins.size() > 1) r.fail("more than one skin");
  if (!gltf.skins.empty()) {
    const auto& skin = gltf.skins[0];
    for (int j : skin.joints) {
      if (j < 0 || j >= static_cast<int>(gltf.nodes.size())) r.fail("a skin joint that is not a node");
      // Nodes were reordered above, so joints go through index_of, as the animation targets do.
      // The order of the joints themselves must stay, since vertices refer to it.
      m.joints.push_back(index_of[j]);
    }
    if (skin.inverseBindMatrices >= 0) {
      auto f = r.floats(skin.inverseBindMatrices, 16);
      if (f.size() != m.joints.size() * 16) r.fail("the skin's bind matrices do not match its joints");
      for (size_t j = 0; j < m.joints.size(); ++j) {
        Mat4 ib;
        std::copy_n(&f[j * 16], 16, ib.m.begin());
        m.inverse_bind.push_back(mirror(ib));
      }
    } else {
      m.inverse_bind.assign(m.joints.size(), Mat4{});
    }
    // Covers each vertex of each mesh, even where a joint's weight is 0.
    for (auto& prims : m.meshes)
      for (auto& p : prims)
        for (auto& v : p.vertices)
          for (auto j : v.joints)
            if (j >= m.joints.size()) r.fail("a vertex bound to a joint the skin does not have");
  }

  for (auto& a : gltf.animations) {
    AnimationClip clip;
    clip.name = a.name;
    for (auto& ch : a.channels) {
      AnimationChannel out;
      if (ch.target_node < 0 || ch.target_node >= static_cast<int>(gltf.nodes.size()))
        r.fail(fmt::format("clip \"{}\" animates a missing node", a.name));
      if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size()))
        r.fail(fmt::format("clip \"{}\" has a broken channel", a.name));
      out.node = index_of[ch.target_node];
      int comps = 3;
      if (ch.target_path == "translation") {
        out.property = AnimationChannel::Property::Translation;
      } else if (ch.target_path == "rotation") {
        out.property = AnimationChannel::Property::Rotation;
        comps = 4;
      } else if (ch.target_path == "scale") {
        out.property = AnimationChannel::Property::Scale;
      } else {
        // Leaves before the push_back, so the unfinished channel is dropped and does not lengthen
        // the clip.
        continue;  // morph weights: not used
      }
      const auto& s = a.samplers[ch.sampler];
      out.step = s.interpolation == "STEP";
      out.times = r.floats(s.input, 1);
      auto values = r.floats(s.output, comps);
      size_t per_key = s.interpolation == "CUBICSPLINE" ? 3 : 1;  // in-tangent, value, out-tangent
      if (values.size() != out.times.size() * comps * per_key)
        r.fail(fmt::format("clip \"{}\" has keys without values", a.name));
      for (size_t k = 0; k < out.times.size(); ++k) {
        // Skips the in-tangent where there is one. Key 2 of a CUBICSPLINE translation starts at (2
        // * 3 + 1) * 3 = 21, that of a LINEAR one at 6. The tangents are not kept, so sample runs
        // straight between such keys.
        const float* v = &values[(k * per_key + (per_key == 3 ? 1 : 0)) * comps];
        if (comps == 4) {
          Quat q = mirror(Quat{v[3], v[0], v[1], v[2]}).normalized();
          // Stored w first, the order in which sample hands the four values to nlerp.
          out.values.push_back({q.w, q.x, q.y, q.z});
        } else {
          Vec3 t{v[0], v[1], v[2]};
          if (out.property == AnimationChannel::Property::Translation) t = mirror(t);
          out.values.push_back({t.x, t.y, t.z, 0});
        }
        clip.duration = std::max(clip.duration, out.times[k]);
      }
      clip.channels.push_back(std::move(out));
    }
    m.clips.push_back(std::move(clip));
  }

  link_far_copies(m);

  // Rest bounds of everything drawn, for culling.
  auto world = m.node_matrices(m.rest_pose());
  bool any = false;
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const ModelNode& n = m.nodes[i];
    if (n.mesh < 0 || n.collision) continue;
    for (auto& p : m.meshes[n.mesh])
      for (auto& v : p.vertices) {
        // Skinned vertices count where they stand in the file, without their node's matrix, as
        // skin places them by joints alone.
        Vec3 w = n.skinned ? v.position : world[i].transform_point(v.position);
        // The first vertex sets both corners, so the box does not take in the origin by accident.
        // With nothing drawn the bounds keep their defaults.
        if (!any) m.bounds_min = m.bounds_max = w, any = true;
        m.bounds_min = {std::min(m.bounds_min.x, w.x), std::min(m.bounds_min.y, w.y), std::min(m.bounds_min.z, w.z)};
        m.bounds_max = {std::max(m.bounds_max.x, w.x), std::max(m.bounds_max.y, w.y), std::max(m.bounds_max.z, w.z)};
      }
  }
  return m;
}

// A picture is kept as the file carries it (PNG or JPEG bytes) and decoded only when a window
// draws it: loading a model stays plain data.
bool keep_image_bytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
  // The image array then holds undecoded bytes, which is what picture hands on to EmbeddedPicture.
  image->image.assign(bytes, bytes + size);
  return true;
}

}  // namespace

const AnimationClip* Model::clip(const std::string& name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

int Model::node(const std::string& name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

Pose Model::rest_pose() const {
  Pose p;
  for (auto& n : nodes) p.push_back(n.rest);
  return p;
}

// Writes only the properties the clip has channels for, so the pose must come in filled, with one
// entry per node; callers start from rest_pose.
void Model::sample(const AnimationClip& c, float time, bool loop, Pose& pose) const {
  // The second fmod brings negative times into range: with a duration of 2, -0.5 gives -0.5, then
  // 1.5. A duration of 0 skips this, as fmod by zero is not a number.
  if (c.duration > 0) time = loop ? std::fmod(std::fmod(time, c.duration) + c.duration, c.duration) : std::clamp(time, 0.0f, c.duration);
  for (auto& ch : c.channels) {
    if (ch.times.empty()) continue;
    // Finds the first key after time. With keys at 0, 1 and 2, time 1.5 gives k1 = 2, k0 = 1 and t
    // = 0.5. Before the first key or from the last one on, k0 and k1 are the same key, the span is
    // 0 and that key is held.
    auto it = std::upper_bound(ch.times.begin(), ch.times.end(), time);
    size_t k1 = static_cast<size_t>(it - ch.times.begin());
    size_t k0 = k1 == 0 ? 0 : k1 - 1;
    if (k1 >= ch.times.size()) k1 = ch.times.size() - 1;
    float span = ch.times[k1] - ch.times[k0];
    float t = ch.step || span <= 0 ? 0 : std::clamp((time - ch.times[k0]) / span, 0.0f, 1.0f);
    const auto &a = ch.values[k0], &b = ch.values[k1];
    NodePose& np = pose[ch.node];
    switch (ch.property) {
      case AnimationChannel::Property::Translation:
        np.translation = lerp({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, t);
        break;
      case AnimationChannel::Property::Scale:
        np.scale = lerp({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, t);
        break;
      case AnimationChannel::Property::Rotation:
        np.rotation = nlerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, t);
        break;
    }
  }
}

// One pass is enough because parents come before their children, so a parent's matrix is finished
// when it is needed. The pose needs an entry for each node.
std::vector<Mat4> Model::node_matrices(const Pose& pose) const {
  std::vector<Mat4> out(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const NodePose& p = pose[i];
    Mat4 local = from_trs(p.translation, p.rotation, p.scale);
    out[i] = nodes[i].parent >= 0 ? out[nodes[i].parent] * local : local;
  }
  return out;
}

std::vector<Mat4> Model::joint_matrices(const std::vector<Mat4>& node_matrices) const {
  std::vector<Mat4> out(joints.size());
  // Read right to left: the inverse bind matrix takes a vertex from the bind pose into the joint's
  // own space, and the node matrix takes it from there to the joint's current place.
  for (size_t j = 0; j < joints.size(); ++j) out[j] = node_matrices[joints[j]] * inverse_bind[j];
  return out;
}

const Material& ModelPrimitive::surface(const MaterialLibrary& library) const {
  // A library material of the same name wins over the one in the model file, so shared surfaces
  // look alike across models.
  return library.has(material) ? library.get(material) : own_material;
}

Pose blend(const Pose& a, const Pose& b, float t) {
  // The result has the size of a; entries that b lacks stay at the default pose.
  Pose out(a.size());
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    out[i] = {lerp(a[i].translation, b[i].translation, t), nlerp(a[i].rotation, b[i].rotation, t),
              lerp(a[i].scale, b[i].scale, t)};
  return out;
}

namespace {

// A model's own files (pictures and buffers beside it) are read from its folder and nowhere else:
// a file made elsewhere cannot have the game read another of the player's files. What it names
// outside is noted, and the model loads without it.
struct ModelFolder {
  std::filesystem::path dir;
  std::vector<std::string> refused;

  bool holds(const std::string& path) {
    // Both sides are resolved first, so ".." steps and links are compared by where they lead.
    const std::filesystem::path inside = std::filesystem::weakly_canonical(dir), at = std::filesystem::weakly_canonical(path);
    // Compares whole path components: for the folder /models/tank, /models/tank2/a.png differs at
    // the last folder name and does not match. The folder itself is not counted as inside.
    auto [end, rest] = std::mismatch(inside.begin(), inside.end(), at.begin(), at.end());
    if (end == inside.end() && rest != at.end()) return true;
    if (std::find(refused.begin(), refused.end(), path) == refused.end()) refused.push_back(path);
    return false;
  }
};

bool model_file_exists(const std::string& path, void* folder) {
  return static_cast<ModelFolder*>(folder)->holds(path) && std::filesystem::is_regular_file(path);
}

bool read_model_file(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* folder) {
  if (static_cast<ModelFolder*>(folder)->holds(path)) return tinygltf::ReadWholeFile(out, err, path, nullptr);
  if (err) *err += "\"" + path + "\" is outside the model's folder\n";
  return false;
}

bool write_no_file(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are never written\n";
  return false;
}

}  // namespace

std::shared_ptr<const Model> load_model(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) throw ModelError(fmt::format("model {}: no such file", file.string()));
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(keep_image_bytes, nullptr);
  // Made absolute first, since a bare file name has no parent path. The loader keeps a pointer to
  // this object, so it must live until loading is done.
  ModelFolder folder{std::filesystem::absolute(file).parent_path(), {}};
  loader.SetFsCallbacks({model_file_exists, tinygltf::ExpandFilePath, read_model_file, write_no_file, &folder});
  tinygltf::Model gltf;
  std::string error, warning;
  if (!loader.LoadBinaryFromFile(&gltf, &error, &warning, file.string())) {
    if (error.empty()) error = "not a glTF binary file";
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    throw ModelError(fmt::format("model {}: {}", file.string(), error));
  }
  for (auto& path : folder.refused)
    log().info("model {}: \"{}\" is outside the model's folder and is not read", file.string(), path);
  return std::make_shared<const Model>(convert(gltf, file));
}

std::shared_ptr<const Model> ModelLibrary::get(const std::string& name) {
  if (auto it = models_.find(name); it != models_.end()) return it->second;
  // A failed name throws the same text again without touching the disk, for as long as this
  // library lives.
  if (auto it = errors_.find(name); it != errors_.end()) throw ModelError(it->second);
  std::filesystem::path file = dir_ / (name + ".glb");
  // The player's folder is tried only when the library's own folder lacks the file, so it can add
  // models but not replace them.
  if (!player_dir_.empty() && !std::filesystem::exists(file) && std::filesystem::exists(player_dir_ / (name + ".glb")))
    file = player_dir_ / (name + ".glb");
  try {
    // The right side runs first, so a load that throws leaves no empty entry in models_ for the
    // next call to return.
    return models_[name] = load_model(file);
  } catch (const ModelError& e) {
    errors_[name] = e.what();
    throw;
  }
}

ModelLibrary& ModelLibrary::shipped() {
  static ModelLibrary library(game_root() / "assets" / "models");
  return library;
}

void skin(const ModelPrimitive& p, const std::vector<Mat4>& joints, std::vector<ModelVertex>& out) {
  out.resize(p.vertices.size());
  for (size_t i = 0; i < p.vertices.size(); ++i) {
    const ModelVertex& v = p.vertices[i];
    ModelVertex& o = out[i];
    // Copies what skinning does not change, such as uv and colour, and is already the full answer
    // for a vertex without usable weights.
    o = v;
    // Laid out row by row, m[r * 4 + c], unlike Mat4. The bottom row is left out because it plays
    // no part in these sums.
    float m[12] = {};  // the blended matrix's top three rows
    float total = 0;
    for (int k = 0; k < 4; ++k) {
      float w = v.weights[k];
      if (w <= 0 || v.joints[k] >= joints.size()) continue;
      const Mat4& j = joints[v.joints[k]];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m[r * 4 + c] += w * j(r, c);
      total += w;
    }
    if (total <= 0) continue;
    auto point = [&](const Vec3& a) {
      return Vec3{m[0] * a.x + m[1] * a.y + m[2] * a.z + m[3], m[4] * a.x + m[5] * a.y + m[6] * a.z + m[7],
                  m[8] * a.x + m[9] * a.y + m[10] * a.z + m[11]};
    };
    // Leaves out the translation in column 3, since a direction has no place. The results are not
    // normalized here.
    auto direction = [&](const Vec3& a) {
      return Vec3{m[0] * a.x + m[1] * a.y + m[2] * a.z, m[4] * a.x + m[5] * a.y + m[6] * a.z,
                  m[8] * a.x + m[9] * a.y + m[10] * a.z};
    };
    o.position = point(v.position);
    o.normal = direction(v.normal);
    Vec3 t = direction({v.tangent[0], v.tangent[1], v.tangent[2]});
    o.tangent = {t.x, t.y, t.z, v.tangent[3]};
  }
}

Winding outward_winding(const ModelPrimitive& p) {
  // The smallest closed solid, a tetrahedron, has 4 triangles and so 12 indices.
  if (p.indices.size() < 12 || p.indices.size() % 3 != 0) return Winding::Open;
  // Corners split at texture or normal seams are the same point: weld them on a 0.1 mm grid.
  std::map<std::array<long long, 3>, std::uint32_t> welded;
  std::vector<std::uint32_t> point_of(p.vertices.size());
  for (size_t i = 0; i < p.vertices.size(); ++i) {
    const Vec3& v = p.vertices[i].position;
    std::array<long long, 3> cell{std::llround(v.x * 1e4), std::llround(v.y * 1e4), std::llround(v.z * 1e4)};
    // A new cell gets the next free number; emplace leaves a known cell alone and returns its
    // earlier number.
    point_of[i] = welded.emplace(cell, static_cast<std::uint32_t>(welded.size())).first->second;
  }
  // Each directed edge counts +1 one way round and -1 the other: a closed surface sums to zero.
  std::unordered_map<std::uint64_t, int> edges;
  double volume = 0;
  for (size_t t = 0; t < p.indices.size(); t += 3) {
    std::uint32_t c[3];
    for (int k = 0; k < 3; ++k) {
      if (p.indices[t + k] >= p.vertices.size()) return Winding::Open;
      c[k] = point_of[p.indices[t + k]];
    }
    for (int k = 0; k < 3; ++k) {
      std::uint32_t a = c[k], b = c[(k + 1) % 3];
      // Welding can merge two corners of a thin triangle; such an edge has no length and no
      // direction to count.
      if (a == b) continue;
      // The key holds the lower point in its upper half, so both directions share it: 3 to 7 adds
      // 1, and 7 to 3 in the neighbouring triangle takes it off again.
      edges[std::uint64_t{std::min(a, b)} << 32 | std::max(a, b)] += a < b ? 1 : -1;
    }
    const Vec3 &a = p.vertices[p.indices[t]].position, &b = p.vertices[p.indices[t + 1]].position,
               &d = p.vertices[p.indices[t + 2]].position;
    // Six times the signed volume of the tetrahedron from the origin to this triangle. Over a
    // closed surface the parts outside cancel, so the sum's sign depends on the winding and not on
    // where the origin lies.
    volume += dot(a, cross(b, d));
  }
  for (auto& [edge, balance] : edges)
    if (balance != 0) return Winding::Open;
  if (volume == 0) return Winding::Open;
  return volume > 0 ? Winding::CounterClockwise : Winding::Clockwise;
}

}  // namespace fl
