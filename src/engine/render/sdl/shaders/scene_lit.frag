// Medium and high quality's pixels: normal maps, soft shadows, highlights.
in vec3 v_normal;
in vec3 v_tangent;
in vec3 v_bitangent;
in vec2 v_uv;
in vec4 v_tint;
in vec3 v_shadow;
uniform sampler2D u_base;
uniform sampler2D u_normal_map;
uniform sampler2DShadow u_shadow;
uniform bool u_shadow_on;
uniform int u_shadow_taps;
uniform float u_shadow_texel;
uniform float u_roughness;
uniform vec3 u_sun, u_sky_ambient, u_ground_ambient;

float sunlight(vec3 n) {
  if (!u_shadow_on) return 1.0;
  vec3 p = v_shadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = u_shadow_texel * (1.0 + 2.0 * (1.0 - max(dot(n, u_to_sun), 0.0)));
  p.z -= bias;
  if (u_shadow_taps <= 1) return texture(u_shadow, p);
  float lit = 0.0;
  int side = u_shadow_taps >= 9 ? 1 : 0;
  float count = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) {
      if (side == 0 && (x == 0 || y == 0)) continue;  // four taps at the corners
      vec2 o = side == 0 ? vec2(x, y) * 0.75 : vec2(x, y);
      lit += texture(u_shadow, vec3(p.xy + o * u_shadow_texel, p.z));
      count += 1.0;
    }
  return lit / count;
}

void main() {
  vec4 base = texture(u_base, v_uv) * v_tint;
  vec3 to_eye = u_eye - v_world;
  vec3 geometric = normalize(v_normal);
  float facing = dot(geometric, to_eye) < 0.0 ? -1.0 : 1.0;  // open meshes show both sides
  vec3 m = texture(u_normal_map, v_uv).xyz * 2.0 - 1.0;
  vec3 n = normalize(mat3(normalize(v_tangent), normalize(v_bitangent), geometric) * m) * facing;
  float ndl = max(dot(n, u_to_sun), 0.0);
  float shade = ndl > 0.0 ? sunlight(geometric * facing) : 1.0;
  vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + u_sun * ndl * shade + point_lights(n) + u_glow);
  float shininess = 2.0 / max(pow(u_roughness, 4.0), 0.002) - 2.0;
  vec3 h = normalize(u_to_sun + normalize(to_eye));
  float spec = pow(max(dot(n, h), 0.0), shininess) * (1.0 - u_roughness) * 0.5;
  lit += u_sun * spec * ndl * shade;
  // Smooth surfaces mirror the sky (and the ground) at a glancing look.
  vec3 v = normalize(to_eye);
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
  vec3 mirrored = mix(u_ground_ambient, u_sky_ambient * 2.0, reflect(-v, n).y * 0.5 + 0.5);
  lit += mirrored * fresnel * (1.0 - u_roughness);
  if (u_unlit) lit = base.rgb;
  out_color = vec4(pow(clamp(fogged(lit), 0.0, 1.0), vec3(1.0 / 2.2)), base.a);
}
