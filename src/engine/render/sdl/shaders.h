#pragma once
// The GLSL sources of shaders/, one constant a file (scene.vert is `scene_vert`), embedded by the
// build (tools/embed_shaders.cmake). Each lacks its #version line: gl::compile_program puts it
// first, before any #define a program adds.
namespace fl::shaders {

extern const char* const depth_frag;
extern const char* const depth_copy_frag;
extern const char* const depth_copy_vert;
extern const char* const occlusion_blur_frag;
extern const char* const occlusion_frag;
extern const char* const occlusion_vert;
extern const char* const particles_frag;
extern const char* const particles_vert;
extern const char* const scene_common_frag;
extern const char* const scene_lit_frag;
extern const char* const scene_plain_frag;
extern const char* const scene_vert;
extern const char* const sky_frag;
extern const char* const sky_vert;
extern const char* const ui_frag;
extern const char* const ui_vert;

}  // namespace fl::shaders
