# Compiles one file that includes HEADER, with the include directories of a layer (INCLUDES, a
# list), and fails unless the outcome is EXPECT: "refused" (the header is not found) or "found".
#   cmake -DCXX=c++ -DLAYER=engine "-DINCLUDES=a;b" -DHEADER=game/state/keys.h -DEXPECT=refused -P tools/check_layer_include.cmake
string(REPLACE "/" "_" source_name "${HEADER}")
set(source ${CMAKE_CURRENT_BINARY_DIR}/layer_include_${LAYER}_${source_name}.cpp)
file(WRITE ${source} "#include \"${HEADER}\"\n")
set(flags "")
foreach(dir ${INCLUDES})
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${source}
                RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
file(REMOVE ${source})
if(EXPECT STREQUAL "refused")
  if(status EQUAL 0 OR NOT errors MATCHES "${HEADER}: No such file")
    message(FATAL_ERROR "expected the build to refuse \"${HEADER}\"; the compiler said:\n${errors}")
  endif()
  message(STATUS "refused: ${errors}")
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "expected \"${HEADER}\" to compile:\n${errors}")
endif()
