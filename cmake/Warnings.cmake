# One interface target carries the warning flags of our own code.
add_library(tandrel_warnings INTERFACE)
target_compile_options(tandrel_warnings INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
