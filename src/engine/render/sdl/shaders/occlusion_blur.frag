// The occlusion drawn at half the picture's size, smoothed as it multiplies the full picture:
// four filtered reads on the corners between its pixels average four by four of them evenly,
// so the pattern its 2×2 blocks are turned in cancels out instead of showing as a checkerboard.
uniform sampler2D u_occlusion;
uniform vec2 u_screen_texel;  // one pixel of the picture, in 0..1
uniform vec2 u_texel;         // one pixel of the occlusion
out vec4 out_color;
void main() {
  vec2 corner = floor(gl_FragCoord.xy * u_screen_texel / u_texel + 0.5) * u_texel;
  float a = texture(u_occlusion, corner + vec2(-1.0, -1.0) * u_texel).r + texture(u_occlusion, corner + vec2(1.0, -1.0) * u_texel).r +
            texture(u_occlusion, corner + vec2(-1.0, 1.0) * u_texel).r + texture(u_occlusion, corner + vec2(1.0, 1.0) * u_texel).r;
  out_color = vec4(vec3(a * 0.25), 1.0);
}
