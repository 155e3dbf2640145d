// What both the lit and the plain pixels add: the point lights that reach them (lamps, flashes,
// fires), what glows of itself, and the fog.
in vec3 v_world;
uniform vec3 u_fog_color, u_sun_haze, u_eye, u_to_sun;
uniform vec2 u_fog_range;
uniform float u_glow;
uniform bool u_unlit;
// The light grid (light_grid.h): two texels a light (position and range, colour), and each
// ground cell's first and count into the list of light numbers that follows them.
uniform samplerBuffer u_lights;
uniform isamplerBuffer u_light_lists;
uniform vec2 u_grid_origin;
uniform float u_grid_cell;
uniform ivec2 u_grid_size;
out vec4 out_color;

// Each light falls off to nothing at its range.
vec3 point_lights(vec3 n) {
  if (u_grid_size.x == 0) return vec3(0.0);
  ivec2 cell = ivec2(floor((v_world.xz - u_grid_origin) / u_grid_cell));
  if (any(lessThan(cell, ivec2(0))) || any(greaterThanEqual(cell, u_grid_size))) return vec3(0.0);
  int at = (cell.y * u_grid_size.x + cell.x) * 2;
  int first = texelFetch(u_light_lists, at).r, count = texelFetch(u_light_lists, at + 1).r;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < count; ++i) {
    int light = texelFetch(u_light_lists, first + i).r;
    vec4 place = texelFetch(u_lights, 2 * light);
    vec3 d = place.xyz - v_world;
    float dist = length(d);
    float fall = clamp(1.0 - dist / place.w, 0.0, 1.0);
    sum += texelFetch(u_lights, 2 * light + 1).rgb * (fall * fall * max(dot(n, d / max(dist, 0.001)), 0.0));
  }
  return sum;
}

// By the fragment's own distance: a big face whose corners all lie in the fog is clear near the eye.
// Looking toward the sun the haze takes its light, as the sky's glow does about it.
vec3 fogged(vec3 lit) {
  if (u_unlit) return lit;
  vec3 away = v_world - u_eye;
  float dist = length(away);
  float fog = clamp((dist - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
  float sunward = pow(max(dot(away / max(dist, 0.001), u_to_sun), 0.0), 6.0);
  return mix(lit, mix(u_fog_color, u_sun_haze, sunward), fog);
}
