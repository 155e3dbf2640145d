// Screen-space ambient occlusion: how much of the space in front of each pixel's surface the
// scene's depth shows filled, within `u_radius` metres, from twelve points turned about the pixel
// (turned four ways in each 2×2 block of pixels: a fine pattern that does not crawl). The surface's normal comes from the
// depth's own slopes. Drawn at half the picture's size, then smoothed over it (occlusion_blur.frag);
// the sky is left alone.
uniform sampler2D u_depth;
uniform vec2 u_texel;      // one pixel of the occlusion drawn, in 0..1 of the picture
uniform vec2 u_tan_half;   // of the view's half width and half height
uniform vec2 u_near_far;
uniform float u_radius;
out vec4 out_color;

float distance_at(vec2 uv) {
  float z = texture(u_depth, uv).r * 2.0 - 1.0;
  float n = u_near_far.x, f = u_near_far.y;
  return 2.0 * n * f / (f + n - z * (f - n));
}

vec3 view_point(vec2 uv) {
  float d = distance_at(uv);
  return vec3((uv * 2.0 - 1.0) * u_tan_half * d, d);
}

void main() {
  vec2 uv = gl_FragCoord.xy * u_texel;
  if (texture(u_depth, uv).r >= 1.0) {
    out_color = vec4(1.0);
    return;
  }
  vec3 p = view_point(uv);
  vec3 n = normalize(cross(dFdx(p), dFdy(p)));
  if (dot(n, p) > 0.0) n = -n;  // toward the eye
  float reach = clamp(u_radius / (p.z * u_tan_half.y) * 0.5 / u_texel.y, 3.0, 48.0);  // in pixels
  ivec2 cell = ivec2(gl_FragCoord.xy) & 1;
  float turn = float(cell.x * 2 + cell.y) * 0.5235988;  // four turns of 30° in each 2×2 block
  float occluded = 0.0;
  for (int i = 0; i < 12; ++i) {
    float a = turn + float(i) * 2.3999632;  // the golden angle: an even spread at any count
    float r = reach * (0.15 + 0.85 * (float(i) + 0.5) / 12.0);
    vec3 v = view_point(uv + vec2(cos(a), sin(a)) * r * u_texel) - p;
    float len2 = dot(v, v);
    float near = 1.0 - smoothstep(1.0, 4.0, len2 / (u_radius * u_radius));  // out to twice the reach
    occluded += max(dot(n, v) * inversesqrt(len2 + 1e-4) - 0.1, 0.0) * near;
  }
  out_color = vec4(vec3(clamp(1.0 - occluded / 12.0 * 5.0, 0.3, 1.0)), 1.0);
}
