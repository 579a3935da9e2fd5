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

# The answer-path fuzz target (scripts/fuzz builds it with clang in build/fuzz).
option(ERP_FUZZ "Build the libFuzzer target of the answer path" OFF)
if(ERP_FUZZ)
  set(erp_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(erp_core PRIVATE ${erp_san} -fsanitize=fuzzer-no-link)
  target_link_options(erp_core INTERFACE ${erp_san})
  add_executable(records_fuzz ${CMAKE_SOURCE_DIR}/tests/fuzz/records_fuzz.cpp)
  target_compile_options(records_fuzz PRIVATE ${erp_san} -fsanitize=fuzzer)
  target_link_options(records_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(records_fuzz PRIVATE erp_core)
endif()
