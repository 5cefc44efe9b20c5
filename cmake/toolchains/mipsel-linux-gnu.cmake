# SPDX-License-Identifier: GPL-2.0-or-later
# Little-endian MIPS receivers: the plain MIPS32 baseline (Debian's toolchain
# defaults to MIPS32r2, which not every receiver's core implements).
set(VEXILO_TRIPLET mipsel-linux-gnu)
set(VEXILO_PROCESSOR mipsel)
set(VEXILO_ARCH_FLAGS "-march=mips32")
set(VEXILO_QEMU qemu-mipsel-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
