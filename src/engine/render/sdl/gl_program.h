#pragma once
// A compiled GL shader program; compile errors throw WindowError with the driver's message.
#include <epoxy/gl.h>

namespace fl::gl {

GLuint compile_program(const char* vertex_source, const char* fragment_source);

}  // namespace fl::gl
