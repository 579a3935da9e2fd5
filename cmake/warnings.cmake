add_library(erp_warnings INTERFACE)
target_compile_options(erp_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
