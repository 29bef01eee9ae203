# Compiles, against one layer's include folders, a file that includes a
# header of each layer folder: the folders the layer may see must compile,
# every other must fail because the header is not found. Run by ctest
# (layers.compile.<layer>) as
#   cmake -DCOMPILER=… -DLAYER=… "-DINCLUDES=…" "-DSEEN=…" "-DLAYERS=…"
#         -DSOURCE_DIR=… -DWORK=… -P compile_includes.cmake
# The header of a folder is the first of its headers in name order, found
# anew each run, so that files moved into subfolders are still probed.
cmake_minimum_required(VERSION 3.25)

foreach(required IN ITEMS COMPILER LAYER INCLUDES SEEN LAYERS SOURCE_DIR WORK)
  if(NOT DEFINED ${required} OR "${${required}}" STREQUAL "")
    message(FATAL_ERROR "compile_includes: ${required} is not given")
  endif()
endforeach()

set(flags -std=c++20 -fsyntax-only)
if(NOT WIN32 AND NOT COMPILER MATCHES "mingw")
  list(APPEND flags -fPIC)
endif()
foreach(folder IN LISTS INCLUDES)
  # The whole tree would let every include through: the layer's folders are
  # the point of the test.
  if(folder STREQUAL SOURCE_DIR)
    message(FATAL_ERROR "compile_includes: ${LAYER} sees the whole tree (${folder})")
  endif()
  list(APPEND flags -I${folder})
endforeach()

# The compiler's messages in English, whatever the locale the tests run in
# (the Windows tests run under a Japanese one).
set(ENV{LC_ALL} C)
set(ENV{LANGUAGE} C)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(compiled 0)
set(refused 0)
foreach(folder IN LISTS LAYERS)
  file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h)
  list(SORT headers)
  list(LENGTH headers count)
  if(count EQUAL 0)
    message(FATAL_ERROR "compile_includes: no header in ${SOURCE_DIR}/${folder}")
  endif()
  list(GET headers 0 header)
  set(source ${WORK}/probe_${folder}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  # In the C locale, so that "not found" is said in English (the Windows
  # tests run in a Japanese one).
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE LC_ALL=C ${COMPILER} ${flags} ${source}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(folder IN_LIST SEEN)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${LAYER} may include ${header}, which does not compile:\n${output}")
    endif()
    math(EXPR compiled "${compiled} + 1")
  else()
    if(result EQUAL 0)
      message(FATAL_ERROR "${LAYER} includes ${header} of a layer above or beside its own, and it compiles")
    endif()
    string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${header}")
    if(NOT output MATCHES "${pattern}[^\n]*(No such file|not found)")
      message(FATAL_ERROR "${LAYER}: ${header} failed to compile for another reason than not being found:\n"
                          "${output}")
    endif()
    math(EXPR refused "${refused} + 1")
  endif()
endforeach()
message(STATUS "${LAYER}: ${compiled} folders compile, ${refused} refused")
