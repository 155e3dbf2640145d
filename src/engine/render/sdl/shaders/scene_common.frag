// What both the lit and the plain pixels add: flashes and fires nearby, and the fog.
in vec3 v_world;
uniform vec3 u_fog_color, u_eye;
uniform vec2 u_fog_range;
uniform int u_light_count;
uniform vec3 u_light_position[4];
uniform vec3 u_light_color[4];
uniform float u_light_range[4];
out vec4 out_color;

// Each light falls off to nothing at its range.
vec3 point_lights(vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < u_light_count; ++i) {
    vec3 d = u_light_position[i] - v_world;
    float dist = length(d);
    float fall = clamp(1.0 - dist / u_light_range[i], 0.0, 1.0);
    sum += u_light_color[i] * (fall * fall * max(dot(n, d / max(dist, 0.001)), 0.0));
  }
  return sum;
}

// By the fragment's own distance: a big face whose corners all lie in the fog is clear near the eye.
vec3 fogged(vec3 lit) {
  float fog = clamp((length(u_eye - v_world) - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
  return mix(lit, u_fog_color, fog);
}
