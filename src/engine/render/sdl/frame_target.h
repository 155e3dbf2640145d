#pragma once
// Where the scene is drawn before it reaches the target bound by the caller: a multisampled target
// when the quality smooths edges, and a depth picture the screen-space occlusion reads. Without
// either, the scene draws straight into the caller's target.
#include <epoxy/gl.h>

namespace fl {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Binds a target of this size and sample count, with a readable depth when `depth_picture`;
  // or leaves the bound one when neither is asked for (or the driver refuses multisampling).
  void begin(int width, int height, int samples, bool depth_picture);
  // The scene's depth so far, as a texture to read (0 when begin() asked for none), until
  // end_depth_read(); the target stays bound for colour only, so reading it never writes it.
  GLuint begin_depth_read();
  void end_depth_read();
  // Into the target bound at begin(), which is bound again.
  void resolve();

 private:
  struct Buffers {
    GLuint fbo = 0, color = 0, depth = 0;  // renderbuffers, `depth` a texture when `readable`
    bool readable = false;
  };
  void release();
  bool make(Buffers& b, int samples, bool depth_texture);
  Buffers drawn_;       // what the scene draws into
  Buffers depth_copy_;  // a multisampled depth resolved for reading (its depth is a texture)
  int width_ = 0, height_ = 0, samples_ = 0;
  bool depth_picture_ = false;
  GLint target_ = 0;
};

}  // namespace fl
