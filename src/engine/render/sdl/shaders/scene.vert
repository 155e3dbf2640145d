// Every mesh of the scene, instanced: each instance brings its model matrix and tint. Compiled
// three ways: lit, PLAIN (low quality, for software GL) and DEPTH_ONLY (the sun's picture).
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tangent;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec3 a_color;  // baked ambient occlusion; white without
layout(location = 6) in mat4 a_model;
layout(location = 10) in vec4 a_tint;
uniform mat4 u_view_projection;
uniform mat4 u_shadow_matrix;
uniform bool u_world_uv;
uniform float u_uv_scale;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tint;
out vec3 v_shadow;
#ifdef PLAIN
uniform float u_shadow_texel;
uniform vec3 u_eye, u_to_sun, u_sky_ambient, u_ground_ambient;
out vec3 v_ambient;  // light from the sky and the ground
out float v_sun;     // how square the face is to the sun
#else
out vec3 v_tangent;
out vec3 v_bitangent;
#endif
void main() {
  vec4 world = a_model * vec4(a_pos, 1.0);
  gl_Position = u_view_projection * world;
#ifndef DEPTH_ONLY
  mat3 basis = mat3(a_model);
  vec3 n = normalize(basis * a_normal);
  vec3 t = basis * a_tangent.xyz;
  vec3 b = cross(n, t) * a_tangent.w;
  vec2 uv = a_uv;
  if (u_world_uv) {
    // Laid on the face's main axis in world space, repeating as the material says.
    vec3 an = abs(n);
    if (an.y >= an.x && an.y >= an.z) { uv = world.xz; t = vec3(1, 0, 0); b = vec3(0, 0, 1); }
    else if (an.x >= an.z) { uv = world.zy; t = vec3(0, 0, 1); b = vec3(0, 1, 0); }
    else { uv = world.xy; t = vec3(1, 0, 0); b = vec3(0, 1, 0); }
    uv = uv * u_uv_scale;
    uv.y = -uv.y;
  }
  v_world = world.xyz;
  v_uv = uv;
  v_tint = a_tint * vec4(a_color, 1.0);
  v_shadow = (u_shadow_matrix * world).xyz;  // the sun's view is orthographic: w is 1
#ifdef PLAIN
  // Low quality, for software GL: the sun and the sky light the corners (the faces are flat, so
  // nearly all the same), leaving a texture and a shadow test to each pixel.
  if (dot(n, u_eye - world.xyz) < 0.0) n = -n;  // open meshes show both sides
  float ndl = max(dot(n, u_to_sun), 0.0);
  v_shadow.z -= u_shadow_texel * (1.0 + 2.0 * (1.0 - ndl));
  v_ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
  v_sun = ndl;
#else
  v_tangent = t;
  v_bitangent = b;
#endif
  v_normal = n;
#endif
}
