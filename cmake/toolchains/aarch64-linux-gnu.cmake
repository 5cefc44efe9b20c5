# SPDX-License-Identifier: GPL-2.0-or-later
# 64-bit ARM receivers (ARMv8-A).
set(VEXILO_TRIPLET aarch64-linux-gnu)
set(VEXILO_PROCESSOR aarch64)
set(VEXILO_ARCH_FLAGS "")
set(VEXILO_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
