// The sky fills what the scene left at the far plane: one triangle over the screen, with the
// view direction at each corner.
uniform vec3 u_forward, u_right, u_up;
out vec3 v_dir;
void main() {
  vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_dir = u_forward + ndc.x * u_right + ndc.y * u_up;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
