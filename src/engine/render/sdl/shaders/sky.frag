// A gradient from the horizon to the zenith (in sRGB, as it is seen) by the view direction's height.
in vec3 v_dir;
uniform vec3 u_horizon, u_zenith;
out vec4 out_color;
void main() {
  float up = clamp(v_dir.y * inversesqrt(dot(v_dir, v_dir)), 0.0, 1.0);
  out_color = vec4(mix(u_horizon, u_zenith, up * (2.0 - up)), 1.0);
}
