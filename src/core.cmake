# Records: every declaration file under entity/ is turned by recordgen, at build time, into the
# record structs (build/src/entity/...), their readers and writers (build/src/generated/json/...)
# and the rows of the record type registry. Generated files are never edited.
set(ERP_GEN ${CMAKE_CURRENT_BINARY_DIR})
file(GLOB_RECURSE erp_record_decls CONFIGURE_DEPENDS ${SRC}/entity/*.rec)
list(SORT erp_record_decls)
set(erp_record_outputs ${ERP_GEN}/generated/json/base/json_convert_rows.g.cpp
  ${ERP_GEN}/generated/json/base/record_types.h)
foreach(decl IN LISTS erp_record_decls)
  file(RELATIVE_PATH rel ${SRC}/entity ${decl})
  get_filename_component(dir ${rel} DIRECTORY)
  get_filename_component(stem ${rel} NAME_WE)
  list(APPEND erp_record_outputs ${ERP_GEN}/entity/${dir}/${stem}.h ${ERP_GEN}/generated/json/${dir}/${stem}.g.cpp)
endforeach()
add_custom_command(OUTPUT ${erp_record_outputs}
  COMMAND recordgen ${SRC}/entity ${ERP_GEN}
  DEPENDS recordgen ${erp_record_decls}
  COMMENT "Generating records from entity declarations"
  VERBATIM)
target_sources(erp_core PRIVATE ${erp_record_outputs})
# The generated readers and writers compile in batches, as the hand-written sources do; the
# registry's rows name every record before it is defined and compile on their own.
set(erp_record_units ${erp_record_outputs})
list(FILTER erp_record_units INCLUDE REGEX "\\.g\\.cpp$")
list(FILTER erp_record_units EXCLUDE REGEX "/json_convert_rows\\.g\\.cpp$")
erp_unity(erp_core TRUSTED ${erp_record_units})

# The answer-path fuzz target (scripts/fuzz builds it with clang-16 in build/fuzz). It compiles,
# instrumented, only what an answer's text goes through: the records with their readers and
# writers, the registry, the dispatcher and the answer decoder; the rest of erp_core is no input's
# concern and would only lengthen the build. UBSan's function check is left out, as in the
# sanitizer build.
option(ERP_FUZZ "Build the libFuzzer target of the answer path" OFF)
if(ERP_FUZZ)
  erp_collect(erp_fuzz_sources ROOT ${SRC} DIRS entity generated)
  list(APPEND erp_fuzz_sources ${CMAKE_SOURCE_DIR}/tests/fuzz/records_fuzz.cpp ${SRC}/network/answer_text.cpp ${SRC}/util/json_depth.cpp
    ${SRC}/util/json_decode.cpp ${SRC}/util/real_text.cpp ${SRC}/util/json.cpp ${ERP_GEN}/generated/json/base/json_convert_rows.g.cpp)
  add_executable(records_fuzz ${erp_fuzz_sources} ${erp_record_outputs})
  target_include_directories(records_fuzz PRIVATE ${SRC} ${ERP_GEN})
  target_compile_options(records_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=function
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(records_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(records_fuzz PRIVATE erp_warnings Qt6::Core nlohmann_json::nlohmann_json simdjson::simdjson)
  # The generated readers and writers compile in batches: the headers are most of one's cost.
  set_target_properties(records_fuzz PROPERTIES AUTOMOC OFF UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  set_source_files_properties(${erp_fuzz_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
