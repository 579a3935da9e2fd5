# erp_collect(<out> ROOT <dir> DIRS <sub>... [EXCLUDE <sub>...])
# Gathers the .cpp/.h files under the listed sub-folders of ROOT, leaving out EXCLUDE sub-folders,
# so that adding a source file never needs an edit here.
function(erp_collect out)
  cmake_parse_arguments(A "" "ROOT" "DIRS;EXCLUDE" ${ARGN})
  set(files)
  foreach(d IN LISTS A_DIRS)
    if(d STREQUAL ".")
      file(GLOB found CONFIGURE_DEPENDS ${A_ROOT}/*.cpp ${A_ROOT}/*.h)
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${A_ROOT}/${d}/*.cpp ${A_ROOT}/${d}/*.h)
    endif()
    list(APPEND files ${found})
  endforeach()
  foreach(x IN LISTS A_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${A_ROOT}/${x}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A library may start empty; give it one translation unit so that it still links.
function(erp_library name)
  cmake_parse_arguments(A "" "" "SOURCES" ${ARGN})
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_unit.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// keeps the ${name} library non-empty\n")
  endif()
  add_library(${name} SHARED ${A_SOURCES} ${stub})
  # Every start loads the layers' libraries before the first window. Calls to a library's own
  # functions are bound inside it when it is linked, so the loader looks up only what the library
  # takes from others; the code run while the libraries are set up is kept together, so that
  # setting up touches a few pages of each instead of pages all over it.
  if(NOT WIN32)
    target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions LINKER:-z,keep-text-section-prefix)
  endif()
endfunction()
