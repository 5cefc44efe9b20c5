#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the deliverables and the package for receivers.
#
#   tools/cross/build.sh [--root DIR] [ARCH...]
#
# ARCH is mipsel, armhf or arm64 (all three when none is named). For each,
# under DIR/ARCH (DIR: build/cross, or $VEXILO_BUILD_DIR/cross): the sysroot
# (sysroot.sh), a CMake build through cmake/toolchains/TRIPLET.cmake
# (build/lib/Launcher.so, build/bin/aurivox), its install tree (install/,
# `cmake --install` with prefix /usr) and the package made from that tree in
# the architecture's feed, DIR/feeds/PACKAGE_ARCH (the .ipk, Packages and
# Packages.gz), and the package's files as it carries them in package/
# (the suites under emulation load its Launcher.so). Everything is reused by
# the next run; only what changed is rebuilt.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
root=${VEXILO_BUILD_DIR:-$src/build}/cross
if [ "${1:-}" = --root ]; then
  root=$2
  shift 2
fi
root=$(realpath -m "$root")
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(mipsel armhf arm64)

# Debian architecture -> GNU triplet and the receivers' package architecture.
#   mipsel: OE's name for the plain MIPS32 little-endian tune (mips32el).
#   armhf:  armv7ahf-neon, accepted by the ARMv7 receivers' feeds (Cortex-A9,
#           A7, A15 boxes list it); the code needs only ARMv7-A with VFP.
#   arm64:  aarch64.
target_of() {
  case $1 in
    mipsel) echo "mipsel-linux-gnu mips32el" ;;
    armhf) echo "arm-linux-gnueabihf armv7ahf-neon" ;;
    arm64) echo "aarch64-linux-gnu aarch64" ;;
    *) echo "unknown architecture '$1' (mipsel, armhf, arm64)" >&2; return 1 ;;
  esac
}

for arch in "${arches[@]}"; do
  read -r triplet package_arch < <(target_of "$arch")
  sysroot=$root/$arch/sysroot
  build=$root/$arch/build
  "$src/tools/cross/sysroot.sh" "$arch" "$sysroot"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXILO_WERROR=ON \
      -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchains/$triplet.cmake" \
      -DVEXILO_SYSROOT="$sysroot" >/dev/null
  fi
  cmake --build "$build" -j "$(nproc)" --target Launcher aurivox dvb_audio_probe
  rm -rf "$root/$arch/install"
  DESTDIR="$root/$arch/install" cmake --install "$build" --prefix /usr >/dev/null
  /usr/bin/python3 "$src/tools/package/build_ipk.py" --build "$build" --root "$root/$arch/install" \
    --architecture "$package_arch" --strip "$triplet-strip" --feed "$root/feeds/$package_arch"
  rm -rf "$root/$arch/package"
  mkdir -p "$root/$arch/package"
  ipk=$(compgen -G "$root/feeds/$package_arch/*_$package_arch.ipk")
  (cd "$root/$arch/package" && ar p "$ipk" data.tar.gz | tar xz)
done
