#pragma once
// A compiled GL shader program; compile errors throw WindowError with the driver's message.
#include <epoxy/gl.h>

#include <initializer_list>

namespace fl::gl {

// Each stage's source is the #version line, then its parts in order (defines, shared code, the
// stage's own file of shaders.h).
GLuint compile_program(std::initializer_list<const char*> vertex_parts,
                       std::initializer_list<const char*> fragment_parts);

}  // namespace fl::gl
