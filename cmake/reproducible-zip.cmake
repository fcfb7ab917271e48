# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after it packs the zip: the zip is written again with every
# file at one time, the commit's (SOURCE_DATE_EPOCH where it is set, else the
# time of the last commit, else the time a source archive carries, else the
# release's date), and nothing else of the
# build's moment (the times of access and change that CPack's zip keeps), so
# that its bytes are those of any other build of the commit.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${CMAKE_CURRENT_LIST_DIR}/.." log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed
                  ERROR_QUIET)
  set(carried "${CMAKE_CURRENT_LIST_DIR}/../SOURCE_DATE_EPOCH")
  if((failed OR epoch STREQUAL "") AND EXISTS "${carried}")
    file(READ "${carried}" epoch)
    string(STRIP "${epoch}" epoch)
  elseif(failed OR epoch STREQUAL "")
    set(epoch 1797897600)  # 2026-12-22, the release's date, where there is no history
  endif()
endif()
find_program(python python3 REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
    execute_process(COMMAND "${python}" "${CMAKE_CURRENT_LIST_DIR}/../scripts/reproducible_zip.py"
                            "${package}" "${epoch}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
