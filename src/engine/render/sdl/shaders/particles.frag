// A soft disc: full in the middle, nothing at the rim.
in vec2 v_corner;
in vec4 v_color;
out vec4 out_color;
void main() {
  float r = length(v_corner);
  float a = v_color.a * clamp(1.0 - r, 0.0, 1.0);
  if (a <= 0.002) discard;
  out_color = vec4(v_color.rgb, a * (2.0 - a));
}
