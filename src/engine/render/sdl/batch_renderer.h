#pragma once
// Draws one pass of the frame's batches: what the pass takes and its view can see, every instance
// of it uploaded at once, then one instanced draw a batch. Small things go first and the ground
// and the walls last (what they hide is never shaded); what lets the scene show through goes after
// all that hides it, the farthest first, and alone blends. Closed meshes are drawn front faces
// only, open ones from both sides.
#include <array>
#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/sdl/gpu_assets.h"
#include "engine/render/sdl/quality.h"
#include "engine/render/sdl/scene_batches.h"
#include "engine/render/sdl/scene_program.h"

namespace fl {

// What a pass draws: the scene; the player's own objects over it; into the sun's depth picture,
// what has stood still a while or what moves.
enum class Pass { Scene, Player, StillCasters, MovingCasters };

// Of the moving casters, only those whose shadow may fall in the camera's view are drawn.
struct ShadowReceivers {
  Frustum camera;
  Vec3 to_sun;
};

class BatchRenderer {
 public:
  BatchRenderer();
  ~BatchRenderer();
  BatchRenderer(const BatchRenderer&) = delete;
  BatchRenderer& operator=(const BatchRenderer&) = delete;

  void set_frame(const FrameLight& frame);
  // `receivers` is for the moving casters' pass.
  void draw(const std::vector<Batch>& batches, Pass pass, const Mat4& view_projection, const Vec3& eye,
            const QualityFeatures& quality, const ShadowReceivers* receivers = nullptr);

 private:
  SceneProgram lit_{SceneProgram::Kind::Lit}, plain_{SceneProgram::Kind::Plain}, depth_{SceneProgram::Kind::DepthOnly};
  TextureCache textures_;
  bool lamps_lit_ = false;  // this frame's: whether glowing surfaces glow
  // Each pass uploads its instances once, into the next of these: a buffer the driver may still be
  // drawing from is never written (software GL would wait for it).
  std::array<GLuint, 4> instance_buffers_{};  // a frame has up to four passes
  size_t next_buffer_ = 0;
};

}  // namespace fl
