// The occlusion drawn at half the picture's size, smoothed (four filtered reads cover four by four
// of its pixels) as it multiplies the full picture.
uniform sampler2D u_occlusion;
uniform vec2 u_screen_texel;  // one pixel of the picture, in 0..1
uniform vec2 u_texel;         // one pixel of the occlusion
out vec4 out_color;
void main() {
  vec2 uv = gl_FragCoord.xy * u_screen_texel;
  float a = texture(u_occlusion, uv + vec2(-1.0, -1.0) * u_texel).r + texture(u_occlusion, uv + vec2(1.0, -1.0) * u_texel).r +
            texture(u_occlusion, uv + vec2(-1.0, 1.0) * u_texel).r + texture(u_occlusion, uv + vec2(1.0, 1.0) * u_texel).r;
  out_color = vec4(vec3(a * 0.25), 1.0);
}
