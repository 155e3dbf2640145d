# cmake -DDIR=shaders -DOUT=shaders.cpp -P embed_shaders.cmake
# Writes OUT: every .vert and .frag file of DIR as a string constant of fl::shaders, named after
# the file with its dot as an underscore (declared in src/engine/render/sdl/shaders.h).
file(GLOB files ${DIR}/*.vert ${DIR}/*.frag)
list(SORT files)
set(text "// Made by the build from the files in ${DIR}: edit those, not this.\n")
string(APPEND text "#include \"engine/render/sdl/shaders.h\"\n\nnamespace fl::shaders {\n")
foreach(file ${files})
  get_filename_component(name ${file} NAME)
  string(REPLACE "." "_" id ${name})
  file(READ ${file} body)
  string(APPEND text "\nconst char* const ${id} = R\"glsl(${body})glsl\";\n")
endforeach()
string(APPEND text "\n}  // namespace fl::shaders\n")
file(WRITE ${OUT} "${text}")
