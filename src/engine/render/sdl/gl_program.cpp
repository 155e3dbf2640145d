/*
 * Builds a GL program in two steps: each stage is compiled from its joined parts, then both are
 * linked. It needs a current GL context, and the caller owns the program returned.
 */
#include "engine/render/sdl/gl_program.h"

#include <string>
#include <vector>

#include "engine/render/sdl/window.h"

namespace fl::gl {

namespace {

GLuint compile_stage(GLenum stage, std::initializer_list<const char*> parts) {
  // GLSL wants #version ahead of everything but blanks and comments, so no part may bring its own.
  // GL joins the strings without separators, so a part ending in a directive must end its own
  // line.
  std::vector<const char*> source{"#version 330 core\n"};
  source.insert(source.end(), parts.begin(), parts.end());
  GLuint s = glCreateShader(stage);
  glShaderSource(s, static_cast<GLsizei>(source.size()), source.data(), nullptr);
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

GLuint compile_program(std::initializer_list<const char*> vertex_parts,
                       std::initializer_list<const char*> fragment_parts) {
  GLuint vs = compile_stage(GL_VERTEX_SHADER, vertex_parts);
  GLuint fs = compile_stage(GL_FRAGMENT_SHADER, fragment_parts);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion and lives on until its program goes, so
  // deleting the program is enough from here on.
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
