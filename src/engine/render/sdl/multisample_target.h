#pragma once
// The frame's multisampled target: the scene is drawn into it, then resolved into the target that
// was bound before. Without samples (or where the driver refuses them) the scene draws straight
// into that target.
#include <epoxy/gl.h>

namespace fl {

class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // Binds a target of this size and sample count, or leaves the bound one when there is none.
  void begin(int width, int height, int samples);
  // Into the target bound at begin(), which is bound again.
  void resolve();

 private:
  void release();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  GLint target_ = 0;
};

}  // namespace fl
