# What keeps the build within reach of a two-core machine: one compiler cache for every checkout,
# precompiled headers, the linker, and the test sources without optimisation.

# Every compile goes through cmake/compile_launcher: objects come from the compiler cache, which
# every checkout shares (paths below the checkout are hashed relative to it, and the line tables
# name them relative too); precompiled headers are compiled in each checkout.
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/compile_launcher ${CMAKE_SOURCE_DIR})
set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/compile_launcher ${CMAKE_SOURCE_DIR})
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)

# A precompiled header carries no time stamp, and an object names it by one path only (the cache
# rewrites that path relative to the checkout; the header's own path would stay absolute).
add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)

# lld links the large test and benchmark programs in a fraction of the default linker's time.
find_program(ERP_LLD NAMES ld.lld-16 ld.lld)
if(ERP_LLD)
  add_link_options(--ld-path=${ERP_LLD})
endif()

# erp_precompile(<target> <header>): the target's sources start from a precompiled header made of
# <header> (under cmake/pch/: the system headers its layer uses and the project's headers that
# nearly every one of its sources includes, chosen by counting the includes of the sources).
function(erp_precompile target header)
  target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${header})
endfunction()

# erp_unity(<target> [TRUSTED <sources>...]): the target's sources compile in batches of eight
# (cmake/unity_groups.py says which may share one). Sources with definitions or options of their
# own compile alone. The batches are made again whenever a source or project header changes; the
# build's own generated headers are not read, so a fresh checkout makes the same batches.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(erp_unity target)
  # Run once the whole tree is configured, when every source's own properties are set.
  # A deferred call reads its arguments when it runs: the values are written into it now.
  list(JOIN ARGN "]] [[" args)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL erp_unity_now [[${target}]] [[${args}]])")
endfunction()
function(erp_unity_now target)
  cmake_parse_arguments(A "" "" "TRUSTED" ${ARGN})
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(scan)
  foreach(s IN LISTS srcs)
    if(NOT s MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${s})
      set(s ${dir}/${s})
    endif()
    if(s IN_LIST A_TRUSTED)
      continue()
    endif()
    get_source_file_property(defs ${s} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(opts ${s} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(gen ${s} TARGET_DIRECTORY ${target} GENERATED)
    if(defs OR opts OR gen)
      continue()
    endif()
    list(APPEND scan ${s})
  endforeach()
  set(folder ${CMAKE_BINARY_DIR}/unity)
  set(snippet ${folder}/${target}.cmake)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py ${target} 8 ${folder} ${snippet}
            ${folder}/scan_cache.json
            --include ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}
            --scan ${scan} --trusted ${A_TRUSTED}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmake/unity_groups.py failed for ${target}")
  endif()
  include(${snippet})
endfunction()
