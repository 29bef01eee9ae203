# The layers, lowest first: records <- reports <- exports <- windows <- app,
# with lists beside reports (it sees records only). Each layer's list names
# the top folders of the tree that its code may include, its own among them.
set(hokenshitsu_layers records reports lists exports windows app)
set(hokenshitsu_layer_records records)
set(hokenshitsu_layer_reports records reports)
set(hokenshitsu_layer_lists records lists)
set(hokenshitsu_layer_exports records reports exports)
set(hokenshitsu_layer_windows records reports lists exports windows)
set(hokenshitsu_layer_app records reports lists exports windows app)

# Gives target the include folder of its layer, and that folder only: a
# folder of the build tree, layers/<layer>/, holding a symbolic link to each
# top folder the layer may see. `#include "reports/x.h"` (or, deeper,
# "reports/logs/x.h") from a target of records then finds no file and does
# not compile. The links are made when CMake configures, on the machine that
# builds (Linux, for the Windows program too). The folder is PUBLIC: a
# target of a higher layer that links this one sees nothing it could not
# see already.
function(hokenshitsu_layer target layer)
  if(NOT layer IN_LIST hokenshitsu_layers)
    message(FATAL_ERROR "hokenshitsu_layer: ${layer} is no layer (${hokenshitsu_layers})")
  endif()
  set(folder ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${folder})
  # A folder the layer no longer sees goes (the links only: REMOVE does not
  # follow them).
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST hokenshitsu_layer_${layer})
      file(REMOVE ${folder}/${entry})
    endif()
  endforeach()
  foreach(seen IN LISTS hokenshitsu_layer_${layer})
    set(link ${folder}/${seen})
    set(wanted ${PROJECT_SOURCE_DIR}/${seen})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
      if(NOT current STREQUAL wanted)
        file(REMOVE ${link})
      endif()
    endif()
    if(NOT IS_SYMLINK ${link})
      file(CREATE_LINK ${wanted} ${link} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${folder})
  set_property(TARGET ${target} PROPERTY HOKENSHITSU_LAYER ${layer})
endfunction()
