# `cpack -G DEB` in the build tree: tandrel_<version>_<arch>.deb with everything the install
# rules put under the prefix, its library dependencies read from the programs by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tandrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${TANDREL_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find IP cameras on a LAN and configure them in batches")
# One line of the package's long description per list item, as dpkg shows it.
set(description_lines
    "Tandrel searches the local network segment for IP cameras by UDP broadcast"
    "and lists every camera that answers. The installer then gives the chosen"
    "cameras consecutive addresses and serial numbers, sets or checks their"
    "stream, image and network parameters, imports and verifies default-parameter"
    "files and configuration images, upgrades their firmware in parallel, and"
    "resets, reboots or sets the time of all of them at once."
    "The package holds the desktop tool (tandrel), the same operations from a"
    "shell (tandrel-cli), and a simulator of a fleet of cameras for training"
    "(tandrel-camsim).")
list(JOIN description_lines "\n" CPACK_PACKAGE_DESCRIPTION)
# Debug information stays in the build tree; the package carries stripped programs.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window opens a camera's web page through xdg-open, and its texts are Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-wqy-microhei | fonts-noto-cjk")

include(CPack)
