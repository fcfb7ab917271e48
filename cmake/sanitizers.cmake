# SPDX-License-Identifier: GPL-3.0-or-later
# With ORVANE_SANITIZE every target of the project is built and linked with
# AddressSanitizer (leak detection included) and UndefinedBehaviorSanitizer,
# and any report stops the program, so a test that triggers one fails.
if(ORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments everything for coverage as well; only the fuzz
# target itself links libFuzzer's main.
if(ORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
