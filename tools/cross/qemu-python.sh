#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the receiver's Python under emulation: the one python3.N of the
# sysroot (3.11 in tools/cross/sysroot.sh's, 3.13 in the trixie root of
# tools/cross/foreign-python.sh FOLDER ARCH):
#
#   tools/cross/qemu-python.sh SYSROOT [PYTHON ARGS...]
#
# It finds its standard library and the sysroot's dist-packages from its own
# path; the caller's PYTHONPATH comes first, then the pure-Python packages
# borrowed from the host (pytest, Twisted), where the sysroot has them. No
# user site folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: $0 SYSROOT [PYTHON ARGS...]" >&2; exit 2; }
sysroot=$(realpath "$1")
shift
python=$(compgen -G "$sysroot/usr/bin/python3.*" | grep -E '/python3\.[0-9]+$' | head -n1) \
  || { echo "$0: no python3.N in $sysroot/usr/bin" >&2; exit 2; }
export PYTHONPATH=${PYTHONPATH:+$PYTHONPATH:}$sysroot/usr/lib/python3/host-packages
exec "$here/qemu-run.sh" "$sysroot" "$python" -s "$@"
