# What Debian expects in /usr/share/doc/tandrel: the licence in the machine-readable copyright
# format, made from LICENSE, and changelog.gz, the release history kept in packaging/changelog
# (Debian's changelog format, newest release first).
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/tandrel)

# LICENSE is the MIT text: its copyright line goes into the Copyright field, the terms from
# "Permission" on become the License paragraph, each line indented and empty lines as " .".
set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file})
file(READ ${license_file} license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "${license_file} has no \"Copyright (c)\" line")
endif()
set(TANDREL_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${license}" "Permission is hereby granted" terms_start)
if(terms_start LESS 0)
  message(FATAL_ERROR "${license_file} does not hold the MIT terms")
endif()
string(SUBSTRING "${license}" ${terms_start} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms " ${terms}")
set(TANDREL_LICENSE_TERMS "${terms}")
configure_file(copyright.in ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright @ONLY)

# -n leaves the name and time out of the gzip header, so the file depends only on the text.
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog)
configure_file(changelog ${changelog} COPYONLY)
add_custom_command(OUTPUT ${changelog}.gz COMMAND gzip -9nkf ${changelog} DEPENDS ${changelog}
                   VERBATIM)
add_custom_target(tandrel_changelog ALL DEPENDS ${changelog}.gz)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright ${changelog}.gz DESTINATION ${doc_dir})
