# One interface target carries the warning and hardening flags of our own code; every library,
# program, test and benchmark links it.
add_library(tandrel_warnings INTERFACE)
target_compile_options(tandrel_warnings INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)

# The hardening Debian's dpkg-buildflags asks of a package (hardening=+all), so that the
# installed programs pass hardening-check. The sanitizer and fuzz presets turn it off: their
# instrumentation brings its own checks, and fortified libc calls would hide accesses from it.
option(TANDREL_HARDENING "Compile and link with Debian's hardening flags" ON)
if(TANDREL_HARDENING)
  include(CheckCXXCompilerFlag)
  include(CheckPIESupported)
  # Programs as position-independent executables (-fPIE and -pie), libraries as -fPIC.
  check_pie_supported(OUTPUT_VARIABLE pie_message LANGUAGES CXX)
  if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(WARNING "The linker makes no position-independent executables: ${pie_message}")
  endif()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  set_property(TARGET tandrel_warnings PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)

  set(hardening_flags -fstack-protector-strong -Wformat -Werror=format-security)
  # Probing stack pages on large frames, and the CET marks (endbr64 and the shadow-stack
  # note) that hardening-check reports as control flow integrity; not every compiler or
  # target has them.
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TANDREL_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      list(APPEND hardening_flags ${flag})
    endif()
  endforeach()
  target_compile_options(tandrel_warnings INTERFACE ${hardening_flags})
  # glibc's fortified calls need optimisation (it warns, and -Werror fails, without it). A
  # compiler that already defines the macro would warn about the redefinition, hence -U first.
  target_compile_options(
    tandrel_warnings
    INTERFACE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>)
  # Read-only relocations, resolved at start-up (immediate binding).
  target_link_options(tandrel_warnings INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
