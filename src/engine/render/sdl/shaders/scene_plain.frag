// Low quality's pixels. The shadow map's border reads as lit, so there is no test for the edge;
// the colour is stored sRGB and decoded, and the result encoded, by squares (near enough).
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_tint;
in vec3 v_shadow;
in vec3 v_ambient;
in float v_sun;
uniform sampler2D u_base;
uniform sampler2DShadow u_shadow;
uniform bool u_shadow_on;
uniform vec3 u_sun;
void main() {
  vec4 stored = texture(u_base, v_uv);
  vec4 base = vec4(stored.rgb * stored.rgb, stored.a) * v_tint;
  float shade = u_shadow_on ? texture(u_shadow, v_shadow) : 1.0;
  vec3 light = v_ambient + u_sun * (v_sun * shade);
  light += point_lights(normalize(v_normal)) + u_glow;
  if (u_unlit) light = vec3(1.0);
  out_color = vec4(sqrt(clamp(fogged(base.rgb * light), 0.0, 1.0)), base.a);
}
