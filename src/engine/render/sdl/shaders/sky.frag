// The sky: a gradient from the horizon to the zenith by the view direction's height, the sun's (or
// the moon's) disc with a glow about it, clouds from the sky picture's red, and after dark its
// stars (green). In sRGB, as it is seen; clouds and stars thin into the haze at the horizon.
in vec3 v_dir;
uniform vec3 u_horizon, u_zenith;
uniform vec3 u_to_sun, u_disc, u_cloud_color;
uniform float u_disc_cos;  // of the disc's half width
uniform float u_clouds, u_stars;
uniform sampler2D u_sky;
out vec4 out_color;
void main() {
  vec3 d = normalize(v_dir);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 sky = mix(u_horizon, u_zenith, up * (2.0 - up));
  float toward = dot(d, u_to_sun);
  // Scattered light: the sky deepens overhead a quarter turn from the sun, and keeps the horizon's
  // colour low down, where the fog meets it.
  sky *= 1.0 - 0.16 * up * (1.0 - toward * toward);
  sky += u_disc * (0.35 * pow(max(toward, 0.0), 32.0) + 0.12 * pow(max(toward, 0.0), 4.0));
  float haze = smoothstep(0.0, 0.3, d.y);
  vec4 picture = texture(u_sky, d.xz / (d.y + 0.15) * 0.2);
  float cover = smoothstep(1.0 - u_clouds, 1.25 - u_clouds, picture.r) * haze;
  float disc = smoothstep(u_disc_cos - 0.00015, u_disc_cos + 0.00015, toward);
  // Stars from a conformal projection of the sky, so none is drawn out into a streak.
  float star = u_stars > 0.0 ? texture(u_sky, d.xz / (1.0 + d.y) * 3.0).g : 0.0;
  sky += vec3(star * u_stars * haze * (1.0 - cover));
  sky = mix(sky, u_disc, disc);
  // Clouds lit from the sun's side, thicker ones darker beneath.
  vec3 cloud = u_cloud_color * (0.8 + 0.25 * max(toward, 0.0) - 0.2 * picture.r);
  sky = mix(sky, cloud, cover * 0.92);
  out_color = vec4(sky, 1.0);
}
