// A widget's colour, times its texture; a bar or a ring shows only up to its fill (1 across, 2 up, 3 round).
in vec2 v_uv;
in vec2 v_local;
uniform sampler2D u_texture;
uniform int u_use_texture;
uniform vec4 u_color;
uniform int u_fill_mode;
uniform float u_fill;
out vec4 out_color;
void main() {
  if (u_fill_mode == 1 && v_local.x > u_fill) discard;
  if (u_fill_mode == 2 && v_local.y > u_fill) discard;
  if (u_fill_mode == 3) {
    vec2 d = v_local - vec2(0.5);
    float a = atan(d.x, d.y);
    if (a < 0.0) a += 6.2831853;
    if (a > u_fill * 6.2831853) discard;
  }
  vec4 c = u_color;
  if (u_use_texture == 1) c *= texture(u_texture, v_uv);
  out_color = c;
}
