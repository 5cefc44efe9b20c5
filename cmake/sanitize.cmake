# SPDX-License-Identifier: GPL-2.0-or-later
# VEXILO_SANITIZE: both programs built with AddressSanitizer and
# UndefinedBehaviorSanitizer, for the test command's sanitizer stage
# (tests/sanitize). Undefined behaviour stops the program at once instead of
# printing and going on.
#
# What the sanitized build relaxes: Launcher.so then needs the sanitizer
# runtimes (libasan, libubsan, and through them the C++ runtime) besides the
# C library, and the interpreter that loads it must have libasan preloaded.
# It stays without exceptions and RTTI, so UBSan's vptr check is off.
option(VEXILO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VEXILO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
