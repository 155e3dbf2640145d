// Canvas rectangles in pixels, origin at the bottom left.
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
void main() {
  gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
  v_uv = a_uv;
  v_local = a_local;
}
