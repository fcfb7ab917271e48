# SPDX-License-Identifier: GPL-3.0-or-later
# Packages: a Debian package on Linux (orvane_VERSION_amd64.deb) and, in the
# Windows cross build, a zip with orvane.exe and its read-me.
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "The Orvane developers")
set(CPACK_PACKAGE_CONTACT "The Orvane developers <orvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive console calculator")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvane evaluates arithmetic expressions of unsigned integer literals, the four\n"
    "operators and parentheses, one per line closed by #, and answers each with its\n"
    "value to four decimals or a message in Simplified Chinese. It works on a\n"
    "terminal, where a key press clears the screen for the next line, and on pipes\n"
    "and files, where every line is answered.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME orvane-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # orvane.exe is stripped by its link, as the setup program carries it:
  # stripped again it would differ. The files' times are the commit's, so
  # that two builds give the same zip.
  set(CPACK_STRIP_FILES OFF)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/reproducible-zip.cmake)
else()
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Debian wants manual pages and the changelog compressed in the package.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/prepare-package.cmake)
  set(CPACK_ORVANE_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/docs/debian/lintian-overrides)
endif()
include(CPack)
