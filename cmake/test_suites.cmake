# erp_test_suites(<target> TIMEOUT <seconds>): one CTest test per GoogleTest suite of <target>,
# listed after each build. A suite's tests run in one process: starting a test program costs more
# than most of its tests, and every suite already leaves the program as it found it.
function(erp_test_suites target)
  cmake_parse_arguments(A "" "TIMEOUT" "" ${ARGN})
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}> -D TEST_TARGET=${target}
            -D TEST_TIMEOUT=${A_TIMEOUT} -D CTEST_FILE=${list_file}
            -P ${CMAKE_SOURCE_DIR}/cmake/test_suites_list.cmake
    BYPRODUCTS ${list_file}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${list_file}\")\n"
    "  include(\"${list_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
