#pragma once
// Screen-space ambient occlusion (shaders/occlusion*), drawn over the scene before the sky and
// the particles: corners, creases and the ground under things darken by what the depth shows.
// It is worked out at half the picture's size, then smoothed as it multiplies the picture.
#include <epoxy/gl.h>

namespace fl {

class ScreenOcclusion {
 public:
  ScreenOcclusion();
  ~ScreenOcclusion();
  ScreenOcclusion(const ScreenOcclusion&) = delete;
  ScreenOcclusion& operator=(const ScreenOcclusion&) = delete;

  // Multiplies the bound target's colour by the occlusion the `depth` picture shows, seen with a
  // vertical field of view (degrees), an aspect, and the near and far planes.
  void draw(GLuint depth, int width, int height, float field_of_view, float near, float far);

 private:
  void resize(int width, int height);
  GLuint program_ = 0, blur_program_ = 0, vao_ = 0, fbo_ = 0, picture_ = 0;
  int width_ = 0, height_ = 0;  // of the occlusion picture
  GLint texel_ = -1, tan_half_ = -1, near_far_ = -1, radius_ = -1, blur_screen_texel_ = -1, blur_texel_ = -1;
};

}  // namespace fl
