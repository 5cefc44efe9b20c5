# SPDX-License-Identifier: GPL-2.0-or-later
# 32-bit ARM receivers: ARMv7-A with hardware floating point (Debian's armhf
# baseline, which every ARMv7 receiver core with VFP runs).
set(VEXILO_TRIPLET arm-linux-gnueabihf)
set(VEXILO_PROCESSOR arm)
set(VEXILO_ARCH_FLAGS "")
set(VEXILO_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
