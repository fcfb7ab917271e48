# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack in its staging folder before it builds the Debian package:
# compresses the manual pages and the changelog as Debian policy asks, drops
# the compiler's .comment section from the stripped executable and library,
# and adds the package's lintian overrides.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/*.1"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/*/changelog")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/orvane"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/lib/orvane/modules/*.so")
foreach(program IN LISTS programs)
  execute_process(COMMAND objcopy --remove-section=.comment "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB_RECURSE executables "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/orvane")
foreach(executable IN LISTS executables)
  get_filename_component(prefix "${executable}" DIRECTORY)
  get_filename_component(prefix "${prefix}" DIRECTORY)
  file(MAKE_DIRECTORY "${prefix}/share/lintian/overrides")
  file(COPY_FILE "${CPACK_ORVANE_LINTIAN_OVERRIDES}" "${prefix}/share/lintian/overrides/orvane")
endforeach()
