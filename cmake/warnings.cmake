# The project's own code builds without a warning; a new one fails the build (system headers are
# included as such and do not count).
option(ERP_WERROR "Treat compiler warnings in the project's code as errors" ON)
add_library(erp_warnings INTERFACE)
target_compile_options(erp_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(ERP_WERROR)
  target_compile_options(erp_warnings INTERFACE -Werror)
endif()
