// Particles as camera-facing quads, built on the CPU.
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec2 v_corner;
out vec4 v_color;
void main() {
  gl_Position = u_view_projection * vec4(a_pos, 1.0);
  v_corner = a_corner;
  v_color = a_color;
}
