# SPDX-License-Identifier: GPL-2.0-or-later
# Shared part of the receivers' toolchain files: Debian's cross compilers
# for VEXILO_TRIPLET with VEXILO_ARCH_FLAGS, building against the sysroot that
# tools/cross/sysroot.sh assembled (VEXILO_SYSROOT).
#
# The compilers bring the C library and C++ runtime to link with; the sysroot
# adds the target's Python headers, GStreamer and GLib, and is what programs
# run against under qemu (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${VEXILO_PROCESSOR})
set(CMAKE_C_COMPILER ${VEXILO_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VEXILO_TRIPLET}-g++)
set(CMAKE_C_FLAGS_INIT "${VEXILO_ARCH_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${VEXILO_ARCH_FLAGS}")

set(VEXILO_SYSROOT "" CACHE PATH "Sysroot of the target (tools/cross/sysroot.sh)")
if(NOT IS_DIRECTORY "${VEXILO_SYSROOT}/usr/lib/${VEXILO_TRIPLET}")
  message(FATAL_ERROR "VEXILO_SYSROOT='${VEXILO_SYSROOT}' is no ${VEXILO_TRIPLET} sysroot (tools/cross/sysroot.sh makes one)")
endif()
# try_compile projects read the toolchain file again: hand the sysroot on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEXILO_SYSROOT)

set(CMAKE_FIND_ROOT_PATH ${VEXILO_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The sysroot's include folder is a system one, as with --sysroot (Python's
# pyconfig.h includes the architecture's from there).
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${VEXILO_SYSROOT}/usr/include)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${VEXILO_SYSROOT}/usr/include)
set(VEXILO_PYTHON_INCLUDE ${VEXILO_SYSROOT}/usr/include/python3.11 CACHE PATH "The target's Python headers")

# The sysroot's libraries need each other's at link time.
set(_vexilo_libdirs "${VEXILO_SYSROOT}/usr/lib/${VEXILO_TRIPLET}:${VEXILO_SYSROOT}/lib/${VEXILO_TRIPLET}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_vexilo_libdirs}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_vexilo_libdirs}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_vexilo_libdirs}")

# pkg-config reads the sysroot's .pc files alone and prefixes their paths.
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${VEXILO_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${VEXILO_SYSROOT}/usr/lib/${VEXILO_TRIPLET}/pkgconfig:${VEXILO_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR ${VEXILO_QEMU} -L ${VEXILO_SYSROOT})

# Link the build tree's files as they are installed, without a library search
# path into the sysroot (qemu finds the libraries through -L anyway): the
# files, their build ids included, do not depend on the build folder.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
