/*
 * Turns a pair of GLSL sources into a linked program: each stage is compiled on its own, then both
 * are attached and linked, and a failure at either step becomes a WindowError carrying the
 * driver's log.
 */
#include "engine/render/sdl/gl_program.h"

#include <string>

#include "engine/render/sdl/window.h"

namespace fl::gl {

namespace {

GLuint compile_stage(GLenum stage, const char* source) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char message[1024] = {};
    glGetShaderInfoLog(s, sizeof message, nullptr, message);
    glDeleteShader(s);
    throw WindowError(std::string("shader does not compile: ") + message);
  }
  return s;
}

}  // namespace

GLuint compile_program(const char* vertex_source, const char* fragment_source) {
  GLuint vs = compile_stage(GL_VERTEX_SHADER, vertex_source);
  GLuint fs = compile_stage(GL_FRAGMENT_SHADER, fragment_source);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it, so it lives until the program goes; callers own
  // just the returned program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char message[1024] = {};
    glGetProgramInfoLog(p, sizeof message, nullptr, message);
    glDeleteProgram(p);
    throw WindowError(std::string("shader program does not link: ") + message);
  }
  return p;
}

}  // namespace fl::gl
