// Copies the still casters' depth picture into the one the moving casters are added to, over
// rectangles given by their corners: drawn by the driver like any pass (software GL copies a blit
// on the drawing thread, after waiting for everything under way to finish).
layout(location = 0) in vec2 a_corner;
void main() {
  gl_Position = vec4(a_corner, 0.0, 1.0);
}
