#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a program built for a receiver under user-mode emulation (qemu started
# explicitly; binfmt_misc is not needed):
#
#   tools/cross/qemu-run.sh SYSROOT PROGRAM [ARGS...]
#
# The program's libraries come from SYSROOT (tools/cross/sysroot.sh); its
# architecture is that of the sysroot. GStreamer is pointed at the sysroot's
# plug-ins by their real path (qemu 7.2 does not apply the sysroot prefix to
# statx(), so the default path finds nothing), keeps a private registry
# (GST_REGISTRY, by default next to the sysroot) and scans plug-ins in
# process, as its scanner helper cannot start under emulation.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 SYSROOT PROGRAM [ARGS...]" >&2; exit 2; }
sysroot=$(realpath "$1")
shift

libc=$(compgen -G "$sysroot/lib/*-linux-gnu*/libc.so.6" | head -n1) || true
triplet=$(basename "$(dirname "${libc:-/none/none}")")
case $triplet in
  mipsel-linux-gnu) qemu=qemu-mipsel-static ;;
  arm-linux-gnueabihf) qemu=qemu-arm-static ;;
  aarch64-linux-gnu) qemu=qemu-aarch64-static ;;
  *) echo "$0: $sysroot is no receiver sysroot" >&2; exit 2 ;;
esac

unset GST_PLUGIN_PATH GST_PLUGIN_PATH_1_0 GST_PLUGIN_SYSTEM_PATH_1_0 GST_REGISTRY_1_0 GST_PLUGIN_SCANNER
export QEMU_LD_PREFIX=$sysroot
export GST_PLUGIN_SYSTEM_PATH=$sysroot/usr/lib/$triplet/gstreamer-1.0
export GST_REGISTRY=${GST_REGISTRY:-$sysroot.gst-registry.bin}
export GST_REGISTRY_FORK=no
exec "$qemu" "$@"
